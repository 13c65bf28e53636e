#include "gui/mainwindow/MainWindow.h"

#include "gui/mainwindow/EntryGridView.h"
#include "gui/mainwindow/LogPane.h"
#include "gui/mainwindow/WindowAccessibility.h"
#include "gui/widgets/DroppedItem.h"
#include "gui/widgets/FixedSizeWindow.h"
#include "gui/widgets/Fonts.h"
#include "gui/widgets/KeyTranslation.h"
#include "gui/widgets/PictureButton.h"
#include "gui/widgets/Pictures.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>

#include <algorithm>

namespace {

const QColor kCaptionColour(153, 153, 221);

void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

MainWindow::MainWindow(Browser& browser, QWidget* parent)
    : QWidget(parent), m_browser(browser), m_dialogs(this, &browser.keyEcho()) {
    WindowAccessibility::install();
    m_browser.setDialogHost(&m_dialogs);
    m_browser.setWindowPosition([this] { return pos(); });
    setAcceptDrops(true);
    FixedSizeWindow::setUp(*this, QStringLiteral("Selvora"), kClientSize);
    // Drawn for the icon alone, not kept among the shown pictures: the window may never show a file's
    // picture, and one kept only for the icon would stay in memory for the life of the window.
    setWindowIcon(Pictures::programIcon());
    createControls();
    connectBrowser();
    move(m_browser.startPosition());
}

MainWindow::~MainWindow() {
    // The browser may outlive the window; it must not reach for a window or dialogs that are gone.
    m_browser.setDialogHost(nullptr);
    m_browser.setWindowPosition({});
}

void MainWindow::createControls() {
    // Created in the order in which they overlap, the list last; the log pane, made when first shown, comes
    // over them all.
    indicatorButton = new PictureButton({180, 21, 165, 89}, {}, this);
    // It has no hint to show, but a screen reader must still say what a press does.
    indicatorButton->setAccessibleName(QStringLiteral("Open selected"));
    // The picture always matches the kind the state names, also before the first selection.
    showIndicator(m_browser.state().indicatorKind);
    pageForwardButton = new PictureButton({104, 76, 57, 57}, QStringLiteral("File ++"), this);
    pageForwardButton->setPicture(Pictures::pageForward());
    pageBackButton = new PictureButton({104, 13, 57, 57}, QStringLiteral("File --"), this);
    pageBackButton->setPicture(Pictures::pageBack());
    folderEditButton = new PictureButton({640, 34, 145, 57}, QStringLiteral("Open folder edit dialog"), this);
    folderEditButton->setPicture(Pictures::folder());
    folderEditButton->setFont(Fonts::gothic(32, true));
    setTextColour(folderEditButton, QPalette::ButtonText, kCaptionColour);
    previousFolderButton = new PictureButton({797, 43, 41, 39}, QStringLiteral("Prev folder"), this);
    previousFolderButton->setPicture(Pictures::folderPrevious());
    nextFolderButton = new PictureButton({841, 43, 41, 39}, QStringLiteral("Next folder"), this);
    nextFolderButton->setPicture(Pictures::folderNext());

    folderLabel = new QLabel(this);
    folderLabel->setGeometry(595, 107, 1065, 46);
    folderLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    folderLabel->setToolTip(QStringLiteral("Folder name"));
    folderLabel->setFont(Fonts::gothic(32, true));
    folderLabel->setTextFormat(Qt::PlainText);
    setTextColour(folderLabel, QPalette::WindowText, kCaptionColour);

    folderHeading = new QLabel(QStringLiteral("Folder"), this);
    folderHeading->setGeometry(594, 89, 32, 12);
    folderHeading->setFont(Fonts::gothic(12, false));
    folderHeading->setEnabled(false);
    folderHeading->adjustSize(); // 32 pixels wide would cut the word off in the fonts we have

    logButton = new PictureButton({1690, 8, 41, 41}, QStringLiteral("Open log"), this);
    logButton->setPicture(Pictures::openLog());

    entryNumberLabel = new QLabel(this);
    entryNumberLabel->setGeometry(351, 43, 0, 0); // as large as the captions it has shown, from the first on
    entryNumberLabel->setFont(Fonts::sans(45));
    entryNumberLabel->setTextFormat(Qt::PlainText);
    setTextColour(entryNumberLabel, QPalette::WindowText, palette().color(QPalette::Highlight));

    // What changes as the person browses fills its own background in the window's colour, so that it repaints
    // alone: behind a transparent control the whole window paints again each time.
    for (QWidget* changing :
         std::initializer_list<QWidget*>{indicatorButton, folderEditButton, folderLabel, entryNumberLabel})
        changing->setAutoFillBackground(true);

    entryList = new EntryGridView(m_browser, {9, 157, 1745, 662}, this);

    // Over the list, which stays empty while its folder does not answer: readable across the room, and no
    // obstacle to the mouse or the keys.
    waitSign = new QLabel(this);
    waitSign->setGeometry(109, 337, 1545, 240);
    waitSign->setAlignment(Qt::AlignCenter);
    waitSign->setWordWrap(true);
    waitSign->setFont(Fonts::gothic(72, true));
    waitSign->setTextFormat(Qt::PlainText);
    waitSign->setAttribute(Qt::WA_TransparentForMouseEvents);
    waitSign->setAutoFillBackground(true);
    setTextColour(waitSign, QPalette::WindowText, QColor(255, 214, 102));
    setTextColour(waitSign, QPalette::Window, QColor(40, 40, 40));
    waitSign->hide();

    entryList->setFocus();
    showCaptions();
    showWaitSign();
}

void MainWindow::connectBrowser() {
    LogView& log = m_browser.log();
    connect(logButton, &PictureButton::clicked, &log, &LogView::toggleVisible);
    connect(&log, &LogView::visibilityChanged, this, [this](bool visible) {
        if (visible && !m_logPane) makeLogPane();
    });
    if (log.isVisible()) makeLogPane();
    connect(&m_browser, &Browser::captionsChanged, this, &MainWindow::showCaptions);
    Browser* browser = &m_browser;
    connect(indicatorButton, &PictureButton::clicked, browser, &Browser::openSelected);
    connect(pageForwardButton, &PictureButton::clicked, browser, &Browser::pageForward);
    connect(pageBackButton, &PictureButton::clicked, browser, &Browser::pageBack);
    connect(nextFolderButton, &PictureButton::clicked, browser, [browser] { browser->stepSlot(+1); });
    connect(previousFolderButton, &PictureButton::clicked, browser, [browser] { browser->stepSlot(-1); });
    connect(folderEditButton, &PictureButton::clicked, browser, &Browser::editFolders);
    connect(&m_browser, &Browser::indicatorChanged, this, &MainWindow::showIndicator);
    connect(&m_browser, &Browser::waitChanged, this, &MainWindow::showWaitSign);
}

// Most runs never open the log: its pane, a whole text editor, is only made when the log is first shown,
// and it then shows every line written so far.
void MainWindow::makeLogPane() {
    m_logPane = new LogPane(m_browser.log(), {917, 8, 761, 93}, this);
}

QPlainTextEdit* MainWindow::logView() const {
    return m_logPane;
}

void MainWindow::showWaitSign() {
    const QString sign = m_browser.waitSign();
    waitSign->setText(sign);
    waitSign->setVisible(!sign.isEmpty());
}

void MainWindow::showCaptions() {
    folderEditButton->setText(m_browser.folderButtonCaption());
    // The caption is the slot's number; the button is named by its hint, and the number read after it.
    const QString slot = m_browser.folderButtonCaption().trimmed();
    if (folderEditButton->accessibleDescription() != slot) folderEditButton->setAccessibleDescription(slot);
    folderLabel->setText(m_browser.folderLabelCaption());
    entryNumberLabel->setText(m_browser.curNumCaption());
    // The label only ever grows: a shorter number is drawn in the room a longer one had, because a label that
    // shrinks uncovers the window, which must then paint that strip again.
    const QSize needed = entryNumberLabel->sizeHint();
    entryNumberLabel->resize(std::max(needed.width(), entryNumberLabel->width()), needed.height());
}

void MainWindow::showIndicator(IndicatorKind kind) {
    auto picture = m_indicators.find(kind);
    if (picture == m_indicators.end()) picture = m_indicators.insert(kind, Pictures::indicator(kind));
    indicatorButton->setPicture(*picture);
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) emit activeChanged(isActiveWindow());
}

// A key that the list, or the log view when it holds the focus, had no use for.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    echoKeyWithoutCommand(m_browser.keyEcho(), *event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedItem(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedItem(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<QString> item = droppedItem(event->mimeData());
    if (!item) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_browser.takeDroppedItem(*item);
}
