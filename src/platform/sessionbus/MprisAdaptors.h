#pragma once

#include "platform/window/DesktopEntry.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class DesktopMediaKeys;

// The two MPRIS interfaces of the player object. Selvora plays nothing itself: it takes Next and Previous and
// says it cannot play, pause or seek, so that no desktop shows a media card for it.

// org.mpris.MediaPlayer2: who the player is. Nothing outside may raise or close the window.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
  public:
    explicit MprisRootAdaptor(QObject* object);

    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Selvora"); }
    QString desktopEntry() const { return desktopEntryName(); }
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

  public slots:
    void Raise() {}
    void Quit() {}
};

// org.mpris.MediaPlayer2.Player: Next and Previous step the folder slot; the rest is there because every
// player has it, and does nothing.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
  public:
    MprisPlayerAdaptor(QObject* object, DesktopMediaKeys& keys);

    QString playbackStatus() const;
    // A player that has only the normal speed reports 1.0 for all three rates.
    double rate() const { return 1.0; }
    // Selvora has no speed and no volume of its own: what a client sets is ignored, as the interface allows.
    void setRate(double) {}
    // No track: the interface asks for an empty map then.
    QVariantMap metadata() const { return {}; }
    double volume() const { return 1.0; }
    void setVolume(double) {}
    qlonglong position() const { return 0; }
    bool canGoNext() const { return true; }
    bool canGoPrevious() const { return true; }
    bool canPlay() const { return false; }
    bool canPause() const { return false; }
    bool canSeek() const { return false; }
    bool canControl() const { return true; }

  public slots:
    void Next();
    void Previous();
    void Pause() {}
    void PlayPause() {}
    void Stop() {}
    void Play() {}
    void Seek(qlonglong Offset) { Q_UNUSED(Offset) }
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
        Q_UNUSED(TrackId)
        Q_UNUSED(Position)
    }
    void OpenUri(const QString& Uri) { Q_UNUSED(Uri) }

  signals:
    void Seeked(qlonglong Position);

  private:
    DesktopMediaKeys& m_keys;
};
