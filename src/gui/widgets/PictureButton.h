#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat button with a picture and an optional caption beside it, that never takes the keyboard focus: the
// list keeps it, so that a remote's keys always reach the list.
class PictureButton : public QAbstractButton {
    Q_OBJECT
  public:
    PictureButton(const QRect& geometry, const QString& hint, QWidget* parent);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QPixmap m_picture;
    bool m_hovered = false;
};
