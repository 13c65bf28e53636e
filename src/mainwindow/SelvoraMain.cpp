#include "SelvoraMain.h"

#include "DroppedItem.h"
#include "EntryGridView.h"
#include "Fonts.h"
#include "Pictures.h"
#include "SpeedButton.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

const QColor kCaptionColour(153, 153, 221);

void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

TSelvoraM::TSelvoraM(const StartupEnvironment& environment, QWidget* parent)
    : QWidget(parent), m_browser(m_folders, m_opener, m_remover), m_dialogs(this) {
    m_browser.setDialogHost(&m_dialogs);
    m_browser.setWindowPosition([this] { return pos(); });
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Selvora"));
    setWindowIcon(Pictures::programIcon());
    setFont(Fonts::sans(12));
    FormResize();
    createControls();
    connectBrowser();
    m_mustEnd = m_browser.FormCreate(environment);
    move(m_browser.startPosition());
    StringGrid1->setFocus();
}

TSelvoraM::~TSelvoraM() {
    m_browser.FormDestroy();
}

void TSelvoraM::createControls() {
    // Created in the design's order, which is also the order in which they overlap.
    SpeedButtonCurNum = new SpeedButton({180, 21, 165, 89}, {}, this);
    // The picture always matches the kind the state names, also before the first selection.
    SpeedButtonCurNum->setPicture(Pictures::indicator(m_browser.state().IndicatorGlyphNo));
    SpeedButton_PageUp = new SpeedButton({104, 76, 57, 57}, QStringLiteral("File ++"), this);
    SpeedButton_PageUp->setPicture(Pictures::pageForward());
    SpeedButton_PageDown = new SpeedButton({104, 13, 57, 57}, QStringLiteral("File --"), this);
    SpeedButton_PageDown->setPicture(Pictures::pageBack());
    SpeedButtonFolder = new SpeedButton({640, 34, 145, 57}, QStringLiteral("Open folder edit dialog"), this);
    SpeedButtonFolder->setPicture(Pictures::folder());
    SpeedButtonFolder->setFont(Fonts::gothic(32, true));
    setTextColour(SpeedButtonFolder, QPalette::ButtonText, kCaptionColour);
    SpeedButton_FolderRvs = new SpeedButton({797, 43, 41, 39}, QStringLiteral("Prev folder"), this);
    SpeedButton_FolderRvs->setPicture(Pictures::folderPrevious());
    SpeedButton_FolderFwd = new SpeedButton({841, 43, 41, 39}, QStringLiteral("Next folder"), this);
    SpeedButton_FolderFwd->setPicture(Pictures::folderNext());

    Label_CurFolder = new QLabel(this);
    Label_CurFolder->setGeometry(595, 107, 1065, 46);
    Label_CurFolder->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label_CurFolder->setToolTip(QStringLiteral("Folder name"));
    Label_CurFolder->setFont(Fonts::gothic(32, true));
    Label_CurFolder->setTextFormat(Qt::PlainText);
    setTextColour(Label_CurFolder, QPalette::WindowText, kCaptionColour);

    Label1 = new QLabel(QStringLiteral("Folder"), this);
    Label1->setGeometry(594, 89, 32, 12);
    Label1->setFont(Fonts::gothic(12, false));
    Label1->setEnabled(false);
    Label1->adjustSize(); // the design's 32 pixels cut the word off in the fonts we have

    SpeedButton1 = new SpeedButton({1690, 8, 41, 41}, QStringLiteral("Open log"), this);
    SpeedButton1->setPicture(Pictures::openLog());

    LabelCurNum = new QLabel(this);
    LabelCurNum->move(351, 43);
    LabelCurNum->setFont(Fonts::sans(45));
    LabelCurNum->setTextFormat(Qt::PlainText);
    setTextColour(LabelCurNum, QPalette::WindowText, palette().color(QPalette::Highlight));

    StringGrid1 = new EntryGridView(m_browser, {9, 157, 1745, 662}, this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(917, 8, 761, 93);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont(Fonts::sans(12));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setBackgroundRole(QPalette::Midlight);
    setTextColour(Memo1, QPalette::Base, palette().color(QPalette::Midlight));
    Memo1->setPlainText(m_browser.log().lines().join(u'\n'));
    Memo1->setVisible(m_browser.log().isVisible());

    StringGrid1->setFocus();
    showCaptions();
}

void TSelvoraM::connectBrowser() {
    LogView& log = m_browser.log();
    connect(&log, &LogView::lineAppended, Memo1, &QPlainTextEdit::appendPlainText);
    connect(&log, &LogView::visibilityChanged, Memo1, &QWidget::setVisible);
    connect(SpeedButton1, &SpeedButton::clicked, &log, &LogView::toggleVisible);
    connect(&m_browser, &Browser::captionsChanged, this, &TSelvoraM::showCaptions);
    Browser* browser = &m_browser;
    connect(SpeedButtonCurNum, &SpeedButton::clicked, browser, &Browser::OpenSelected);
    connect(SpeedButton_PageUp, &SpeedButton::clicked, browser, &Browser::SpeedButton_PageUpClick);
    connect(SpeedButton_PageDown, &SpeedButton::clicked, browser, &Browser::SpeedButton_PageDownClick);
    connect(SpeedButton_FolderFwd, &SpeedButton::clicked, browser, [browser] { browser->StepFolder(+1); });
    connect(SpeedButton_FolderRvs, &SpeedButton::clicked, browser, [browser] { browser->StepFolder(-1); });
    connect(SpeedButtonFolder, &SpeedButton::clicked, browser, &Browser::SpeedButtonFolderClick);
    connect(&m_browser, &Browser::indicatorChanged, this, &TSelvoraM::showIndicator);
}

void TSelvoraM::showCaptions() {
    SpeedButtonFolder->setText(m_browser.folderButtonCaption());
    Label_CurFolder->setText(m_browser.folderLabelCaption());
    LabelCurNum->setText(m_browser.curNumCaption());
    LabelCurNum->adjustSize();
}

void TSelvoraM::showIndicator(int glyphNo) {
    SpeedButtonCurNum->setPicture(Pictures::indicator(glyphNo));
}

void TSelvoraM::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) emit activeChanged(isActiveWindow());
}

void TSelvoraM::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TSelvoraM::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedItem(event->mimeData())) event->acceptProposedAction();
}

void TSelvoraM::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedItem(event->mimeData())) event->acceptProposedAction();
}

void TSelvoraM::dropEvent(QDropEvent* event) {
    const std::optional<QString> item = droppedItem(event->mimeData());
    if (!item) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_browser.HandleDropFiles(*item);
}

// The layout is drawn for one client size; the window keeps it whatever the window system asks.
void TSelvoraM::FormResize() {
    if (size() != Browser::kClientSize || minimumSize() != maximumSize()) setFixedSize(Browser::kClientSize);
}
