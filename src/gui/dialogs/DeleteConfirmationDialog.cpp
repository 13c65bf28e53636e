#include "gui/dialogs/DeleteConfirmationDialog.h"

#include "gui/widgets/DialogPlacement.h"
#include "gui/widgets/FixedSizeWindow.h"
#include "gui/widgets/Fonts.h"
#include "gui/widgets/KeyTranslation.h"
#include "gui/widgets/PictureButton.h"
#include "gui/widgets/Pictures.h"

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
    label->adjustSize(); // a fixed width would cut the bold word off in the fonts we have
    return label;
}

} // namespace

DeleteConfirmationDialog::DeleteConfirmationDialog(QWidget* parent)
    : QDialog(parent, FixedSizeWindow::kDialogFlags) {
    setObjectName(QStringLiteral("DeleteConfirmationDialog"));
    FixedSizeWindow::setUp(*this, QStringLiteral("Selvora Folder Delete"), kClientSize);
    createControls();
    connectButtons();
}

void DeleteConfirmationDialog::createControls() {
    folderPanel = panel("folderPanel", {1, 8, 1664, 81}, 32, Qt::AlignCenter, this);
    folderHeading = heading("folderHeading", QStringLiteral("Folder"), {780, 0}, folderPanel);
    filePanel = panel("filePanel", {8, 95, 1657, 92}, 35, Qt::AlignCenter, this);
    fileHeading = heading("fileHeading", QStringLiteral("File"), {773, 0}, filePanel);

    questionPanel = panel("questionPanel", {297, 193, 833, 129}, 27, Qt::AlignLeft | Qt::AlignVCenter, this);
    questionPanel->setText(QStringLiteral("   ") + DeleteConfirmation::question());
    questionPanel->setAutoFillBackground(true);
    QPalette sky = questionPanel->palette();
    sky.setColor(QPalette::Window, kSkyBlue);
    questionPanel->setPalette(sky);

    okButton = new QPushButton(QStringLiteral("消す"), questionPanel);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(392, 63, 114, 50);
    okButton->setFont(Fonts::sans(27));
    cancelButton = new QPushButton(QStringLiteral("戻る"), questionPanel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(710, 32, 91, 49);
    cancelButton->setFont(Fonts::gothic(27));
    for (QPushButton* button : {okButton, cancelButton}) {
        // Enter goes to whichever button has the focus, and that is decided by the dialog's state, not by
        // Qt's idea of a default button.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
        button->installEventFilter(this);
    }
    setTabOrder(okButton, cancelButton);

    binMarker = new PictureButton({512, 32, 97, 89}, {}, questionPanel);
    binMarker->setObjectName(QStringLiteral("binMarker"));
    binMarker->setPicture(Pictures::wasteBin());
    exitMarker = new PictureButton({632, 8, 89, 81}, {}, questionPanel);
    exitMarker->setObjectName(QStringLiteral("exitMarker"));
    exitMarker->setPicture(Pictures::exitBox());
    // Each question starts on OK, with the bin beside it.
    exitMarker->hide();
    // The exit marker reaches under the left edge of its button; the buttons lie on top, so that all of a
    // button takes the click.
    okButton->raise();
    cancelButton->raise();
}

void DeleteConfirmationDialog::connectButtons() {
    connect(okButton, &QPushButton::clicked, this, [this] {
        if (m_question) m_question->press(DeleteConfirmation::Button::OK);
    });
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        if (m_question) m_question->press(DeleteConfirmation::Button::Cancel);
    });
}

bool DeleteConfirmationDialog::confirm(DeleteConfirmation& question) {
    attach(question);
    const int result = exec();
    detach();
    return result == int(DeleteConfirmation::Result::OK);
}

void DeleteConfirmationDialog::attach(DeleteConfirmation& question) {
    detach();
    m_question = &question;
    m_questionConnections << connect(m_question, &DeleteConfirmation::captionsChanged, this,
                                     &DeleteConfirmationDialog::showCaptions)
                          << connect(m_question, &DeleteConfirmation::focusChanged, this,
                                     &DeleteConfirmationDialog::showFocus)
                          << connect(m_question, &DeleteConfirmation::finished, this,
                                     [this](DeleteConfirmation::Result result) { done(int(result)); });
    showCaptions();
    // The question may already have stood on OK while Qt's focus did not; bring both together before showing.
    showFocus();
}

void DeleteConfirmationDialog::detach() {
    for (const QMetaObject::Connection& connection : std::as_const(m_questionConnections))
        disconnect(connection);
    m_questionConnections.clear();
    m_question = nullptr;
}

void DeleteConfirmationDialog::showCaptions() {
    folderPanel->setText(m_question->folderCaption());
    filePanel->setText(m_question->fileCaption());
    // A screen reader says the dialog's description when the dialog comes up: the question and the file it
    // is about, before the button that holds the focus.
    setAccessibleDescription(questionPanel->text().trimmed() + u' ' + m_question->fileCaption());
}

void DeleteConfirmationDialog::showFocus() {
    QPushButton* focused = m_question->focus() == DeleteConfirmation::Button::OK ? okButton : cancelButton;
    if (focusWidget() != focused) focused->setFocus(Qt::TabFocusReason);
    binMarker->setVisible(m_question->binMarkerVisible());
    exitMarker->setVisible(m_question->exitMarkerVisible());
}

void DeleteConfirmationDialog::reject() {
    if (m_question)
        m_question->closeRequested();
    else
        QDialog::reject();
}

// Every key goes to the question's table, the buttons' own keys (Enter, the space bar, the arrows) included:
// what the focused button answers is the question's business.
void DeleteConfirmationDialog::keyPressEvent(QKeyEvent* event) {
    takeKey(m_question, m_keyEcho, *event);
}

bool DeleteConfirmationDialog::focusNextPrevChild(bool next) {
    if (m_question) m_question->take(Input::ofKey(VirtualKey::Tab, false, !next));
    return true;
}

// A click can move the focus too; the question hears of every move, as the buttons' enter handlers would.
bool DeleteConfirmationDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool button = watched == okButton || watched == cancelButton;
    if (button && event->type() == QEvent::KeyPress) {
        takeKey(m_question, m_keyEcho, *static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::FocusIn && m_question) {
        if (watched == okButton) m_question->focusReceived(DeleteConfirmation::Button::OK);
        if (watched == cancelButton) m_question->focusReceived(DeleteConfirmation::Button::Cancel);
    }
    return QDialog::eventFilter(watched, event);
}

void DeleteConfirmationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnPrimaryScreen(*this);
}
