#pragma once

#include <QObject>

#include <vector>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so that a logout, `kill`, Ctrl+C or
// the closing of the terminal that started the program ends it through the window's normal close, and the
// settings are written as on any close. A SIGHUP ignored at start (nohup) stays ignored.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void terminationRequested();

  private:
    void drain();
    QSocketNotifier* m_notifier = nullptr;
    std::vector<int> m_handled; // the signals given back to their default at the end
};
