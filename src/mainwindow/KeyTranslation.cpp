#include "KeyTranslation.h"

#include <Qt>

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

VirtualKey virtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_PageUp:
        return VirtualKey::PageUp;
    case Qt::Key_PageDown:
        return VirtualKey::PageDown;
    case Qt::Key_End:
        return VirtualKey::End;
    case Qt::Key_Home:
        return VirtualKey::Home;
    case Qt::Key_Left:
        return VirtualKey::Left;
    case Qt::Key_Up:
        return VirtualKey::Up;
    case Qt::Key_Right:
        return VirtualKey::Right;
    case Qt::Key_Down:
        return VirtualKey::Down;
    case Qt::Key_Insert:
        return VirtualKey::Insert;
    case Qt::Key_Delete:
        return VirtualKey::Delete;
    case Qt::Key_MediaNext:
        return VirtualKey::MediaNext;
    case Qt::Key_MediaPrevious:
        return VirtualKey::MediaPrevious;
    default:
        return VirtualKey::None;
    }
}
