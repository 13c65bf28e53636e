#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Some window systems take a request for the focus (a second start, the Home key) and only mark the window as
// wanting attention: sway does so unless told otherwise. The person then sees nothing happen; the log says
// once which window system left the request unanswered, so that its settings can be looked up.
class FocusRequestWatch : public QObject {
    Q_OBJECT
  public:
    static constexpr int kAnswerTimeMs = 1000;

    // windowSystem: the name the log gives (SessionPlatform::windowSystemName). answerTimeMs: how long the
    // window system has to give the focus.
    FocusRequestWatch(const QString& windowSystem, const std::function<void(const QString& line)>& report,
                      int answerTimeMs = kAnswerTimeMs, QObject* parent = nullptr);

  public slots:
    // The focus was asked for just now.
    void requested();
    // Whether a Selvora window has the focus.
    void setWindowActive(bool active);

  private:
    void unanswered();

    QString m_windowSystem;
    std::function<void(const QString& line)> m_report;
    QTimer m_wait;
    bool m_active = false;
    bool m_reported = false;
};
