/*
 * The adaptors' out-of-line members, each passing to the DesktopMediaKeys given at construction.
 */
#include "platform/sessionbus/MprisAdaptors.h"

#include "core/input/DesktopMediaKeys.h"
#include "platform/sessionbus/MediaKeyWords.h"

MprisRootAdaptor::MprisRootAdaptor(QObject* object) : QDBusAbstractAdaptor(object) {}

// keys is kept by reference, so it must outlive the adaptor.
MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* object, DesktopMediaKeys& keys)
    : QDBusAbstractAdaptor(object), m_keys(keys) {}

// Asked at each read, so it always follows isOffered without a stored copy.
QString MprisPlayerAdaptor::playbackStatus() const {
    return MediaKeyWords::playbackStatus(m_keys.isOffered());
}

void MprisPlayerAdaptor::Next() {
    m_keys.next();
}

void MprisPlayerAdaptor::Previous() {
    m_keys.previous();
}
