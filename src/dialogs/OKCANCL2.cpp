#include "OKCANCL2.h"

#include "DialogPlacement.h"
#include "mainwindow/Fonts.h"
#include "mainwindow/KeyTranslation.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/SpeedButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor kNavy(0, 0, 128);
const QColor kSkyBlue(166, 202, 240);

// A borderless panel whose caption is the text; a caption longer than the panel is cut off at its edges.
QLabel* panel(const char* name, const QRect& geometry, int pixelSize, Qt::Alignment alignment,
              QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(Fonts::gothic(pixelSize));
    label->setAlignment(alignment);
    // File names are shown as they are, even when they look like markup.
    label->setTextFormat(Qt::PlainText);
    // Navy only while enabled, so that the disabled headings inside still draw greyed.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, kNavy);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, kNavy);
    label->setPalette(palette);
    return label;
}

QLabel* heading(const char* name, const QString& text, const QPoint& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(place);
    label->setFont(Fonts::sans(16, true));
    label->setEnabled(false);
    label->adjustSize(); // the design's width cuts the bold word off in the fonts we have
    return label;
}

// The dialog's own keys come on top of the key codes the main window knows.
VirtualKey dialogKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VirtualKey::Return;
    case Qt::Key_Escape:
        return VirtualKey::Escape;
    default:
        return virtualKeyOf(qtKey);
    }
}

} // namespace

TOKRightDlg2::TOKRightDlg2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("OKRightDlg2"));
    setWindowTitle(QStringLiteral("Selvora Folder Delete"));
    setFont(Fonts::sans(12));
    FormResize();
    createControls();
    connectState();
    showCaptions();
    showFocus();
}

void TOKRightDlg2::createControls() {
    Panel3 = panel("Panel3", {1, 8, 1664, 81}, 32, Qt::AlignCenter, this);
    Label2 = heading("Label2", QStringLiteral("Folder"), {780, 0}, Panel3);
    Panel2 = panel("Panel2", {8, 95, 1657, 92}, 35, Qt::AlignCenter, this);
    Label5 = heading("Label5", QStringLiteral("File"), {773, 0}, Panel2);

    Panel1 = panel("Panel1", {297, 193, 833, 129}, 27, Qt::AlignLeft | Qt::AlignVCenter, this);
    Panel1->setText(QStringLiteral("   ファイルを消去 しますか？"));
    Panel1->setAutoFillBackground(true);
    QPalette sky = Panel1->palette();
    sky.setColor(QPalette::Window, kSkyBlue);
    Panel1->setPalette(sky);

    OKBtn = new QPushButton(QStringLiteral("消す"), Panel1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(392, 63, 114, 50);
    OKBtn->setFont(Fonts::sans(27));
    CancelBtn = new QPushButton(QStringLiteral("戻る"), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(710, 32, 91, 49);
    CancelBtn->setFont(Fonts::gothic(27));
    for (QPushButton* button : {OKBtn, CancelBtn}) {
        // Enter goes to whichever button has the focus, and that is decided by the dialog's state, not by
        // Qt's idea of a default button.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
        button->installEventFilter(this);
    }
    setTabOrder(OKBtn, CancelBtn);

    SpeedButton1 = new SpeedButton({512, 32, 97, 89}, {}, Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setPicture(Pictures::wasteBin());
    SpeedButton2 = new SpeedButton({632, 8, 89, 81}, {}, Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setPicture(Pictures::exitBox());
    // The exit marker reaches under the left edge of its button; the buttons lie on top, so that all of a
    // button takes the click.
    OKBtn->raise();
    CancelBtn->raise();
}

void TOKRightDlg2::connectState() {
    connect(&m_state, &DeleteConfirmation::captionsChanged, this, &TOKRightDlg2::showCaptions);
    connect(&m_state, &DeleteConfirmation::focusChanged, this, &TOKRightDlg2::showFocus);
    connect(&m_state, &DeleteConfirmation::finished, this,
            [this](DeleteConfirmation::Result result) { done(int(result)); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { m_state.press(DeleteConfirmation::Button::OK); });
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { m_state.press(DeleteConfirmation::Button::Cancel); });
}

bool TOKRightDlg2::confirm(const QString& folder, const QString& name) {
    m_state.prepare(folder, name);
    // The state may already have stood on OK while Qt's focus did not; bring both together before showing.
    showFocus();
    return exec() == int(DeleteConfirmation::Result::OK);
}

void TOKRightDlg2::showCaptions() {
    Panel3->setText(m_state.folderCaption());
    Panel2->setText(m_state.fileCaption());
}

void TOKRightDlg2::showFocus() {
    QPushButton* focused = m_state.focus() == DeleteConfirmation::Button::OK ? OKBtn : CancelBtn;
    if (focusWidget() != focused) focused->setFocus(Qt::TabFocusReason);
    SpeedButton1->setVisible(m_state.binMarkerVisible());
    SpeedButton2->setVisible(m_state.exitMarkerVisible());
}

void TOKRightDlg2::reject() {
    m_state.closeRequested();
}

void TOKRightDlg2::keyPressEvent(QKeyEvent* event) {
    if (!m_state.keyPressed(dialogKeyOf(event->key()), event->modifiers() & Qt::ShiftModifier))
        event->ignore();
}

bool TOKRightDlg2::focusNextPrevChild(bool next) {
    m_state.keyPressed(VirtualKey::Tab, !next);
    return true;
}

// A click can move the focus too; the state hears of every move, as the buttons' enter handlers would.
bool TOKRightDlg2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == OKBtn) m_state.OKBtnEnter();
        if (watched == CancelBtn) m_state.CancelBtnEnter();
    }
    return QDialog::eventFilter(watched, event);
}

void TOKRightDlg2::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TOKRightDlg2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnPrimaryScreen(*this);
}

// The layout is drawn for one client size; the dialog keeps it whatever the window system asks.
void TOKRightDlg2::FormResize() {
    if (size() != DeleteConfirmation::kClientSize || minimumSize() != maximumSize())
        setFixedSize(DeleteConfirmation::kClientSize);
}
