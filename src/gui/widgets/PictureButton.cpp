#include "gui/widgets/PictureButton.h"

#include <QPainter>

PictureButton::PictureButton(const QRect& geometry, const QString& hint, QWidget* parent)
    : QAbstractButton(parent) {
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    if (hint.isEmpty()) return;
    setToolTip(hint);
    // The picture says nothing to a screen reader, and a caption beside it (a number, say) does not say what
    // the button does.
    setAccessibleName(hint);
}

void PictureButton::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    if (isDown() || m_hovered) {
        painter.setPen(palette().color(isDown() ? QPalette::Dark : QPalette::Light));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Picture and caption are centred together, the picture first; a picture taller than the button is
    // clipped to it.
    const QString caption = text();
    const int textWidth = caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption);
    const QSize pictureSize = m_picture.deviceIndependentSize().toSize();
    const int contentWidth = pictureSize.width() + textWidth;
    const int shift = isDown() ? 1 : 0;
    const int left = (width() - contentWidth) / 2 + shift;
    painter.drawPixmap(left, (height() - pictureSize.height()) / 2 + shift, m_picture);
    if (!caption.isEmpty()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QRect(left + pictureSize.width(), shift, textWidth, height()), Qt::AlignVCenter,
                         caption);
    }
}

void PictureButton::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void PictureButton::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}
