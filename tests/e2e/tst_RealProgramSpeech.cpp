// speak=on on the real program: what it asks a real speech-dispatcher to say, started by the test on a
// private socket, and a program that goes on as before when the service is missing or never answers.

#include "ForeignWindow.h"
#include "RealProgramFixture.h"
#include "TempTree.h"
#include "XvfbSession.h"
#include "core/screens/DeleteConfirmation.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What goes through the window system and the speech service together may take a while on a loaded machine.
constexpr int kWaitMs = 20000;
const QString kDeleteDialogTitle = QStringLiteral("Selvora Folder Delete");
// The log button and the log view, as the window lays them out.
const QPoint kLogButton(1710, 28);
const QPoint kLogView(1297, 54);

// A speech-dispatcher of the test's own on a private socket. Its log, at the most detailed level, names every
// text a client asked it to say. It speaks through a module that runs a command instead of a synthesizer,
// and its sound goes to libao's null driver, so that it needs neither a voice nor a sound card.
class PrivateSpeechService {
  public:
    PrivateSpeechService() {
        const QString root = m_dir.path();
        write(QStringLiteral("conf/speechd.conf"), "AddModule \"record\" \"sd_generic\" \"record.conf\"\n"
                                                   "DefaultModule record\n"
                                                   "AudioOutputMethod \"libao\"\n");
        write(QStringLiteral("conf/modules/record.conf"), "GenericExecuteSynth \"true\"\n"
                                                          "AddVoice \"en\" \"MALE1\" \"none\"\n");
        write(QStringLiteral("home/.libao"), "default_driver=null\n");
        QDir(root).mkpath(QStringLiteral("log"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("speech-dispatcher"),
                        {QStringLiteral("-s"), QStringLiteral("-l"), QStringLiteral("5"),
                         QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-L"),
                         root + QStringLiteral("/log"), QStringLiteral("-C"), root + QStringLiteral("/conf"),
                         QStringLiteral("-P"), root + QStringLiteral("/pid"), QStringLiteral("-c"),
                         QStringLiteral("unix_socket"), QStringLiteral("-S"), socketPath()});
    }
    ~PrivateSpeechService() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool isListening() const { return QFileInfo::exists(socketPath()); }
    QString socketPath() const { return m_dir.filePath(QStringLiteral("speechd.sock")); }
    QString address() const { return QStringLiteral("unix_socket:") + socketPath(); }

    // Every text asked to be said so far, in order.
    QStringList texts() const { return requests().filter(kSay).replaceInStrings(kSay, QString()); }
    // Whether the client cut short what was being said before each text it asked for.
    bool eachTextCancelsTheLast() const {
        const QStringList all = requests();
        for (qsizetype at = 0; at < all.size(); ++at)
            if (all.at(at).startsWith(kSay) && (at == 0 || all.at(at - 1) != kCancel)) return false;
        return !all.isEmpty();
    }
    QString diagnostics() { return QString::fromLocal8Bit(m_process.readAll()); }

  private:
    static inline const QString kSay = QStringLiteral("say ");
    static inline const QString kCancel = QStringLiteral("cancel");

    // The log's requests of the client, in order: "cancel", or "say " and the text.
    QStringList requests() const {
        QFile log(m_dir.filePath(QStringLiteral("log/speech-dispatcher.log")));
        QStringList requests;
        if (!log.open(QIODevice::ReadOnly)) return requests;
        static const QRegularExpression queued(QStringLiteral("Queueing message \\|(.*)\\| with priority"));
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (text.contains(QStringLiteral("Command caught: \"cancel\""))) requests.append(kCancel);
            const QRegularExpressionMatch match = queued.match(text);
            if (match.hasMatch()) requests.append(kSay + match.captured(1));
        }
        return requests;
    }

    void write(const QString& relative, const QByteArray& content) {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

// A socket that takes connections and never says a word: a service hung before its greeting.
class SilentSocket {
  public:
    explicit SilentSocket(const QString& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path);
        if (m_fd < 0 || bytes.size() >= qsizetype(sizeof address.sun_path)) return;
        std::copy(bytes.begin(), bytes.end(), address.sun_path);
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_fd, 4) == 0;
    }
    ~SilentSocket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool isListening() const { return m_listening; }
    bool hasCaller() const {
        pollfd waiting{m_fd, POLLIN, 0};
        return ::poll(&waiting, 1, 0) == 1;
    }

  private:
    int m_fd;
    bool m_listening = false;
};

// Whether `wanted` appear in `texts` in this order, whatever else was said between them.
bool saidInOrder(const QStringList& texts, const QStringList& wanted) {
    qsizetype at = 0;
    for (const QString& text : texts)
        if (at < wanted.size() && text == wanted.at(at)) ++at;
    return at == wanted.size();
}

// Slot 2 lists "..", then f01.mp4 … f09.mp4, slot 3 "..", then film.mp4; the program starts on f01 with
// speak=on, and speaks to the address given.
class Fixture : public RealProgramFixture {
  public:
    Fixture(const DisplaySession& display, const QString& speechAddress) : RealProgramFixture(display) {
        VERIFY_FIXTURE(*this);
        for (int n = 1; n < 10; ++n)
            tree.file("slot2/f0" + QByteArray::number(n) + ".mp4");
        tree.file("slot3/film.mp4");
        StartSettings settings = startSettings(2, 2);
        settings.extensions(".mp4").setting("speak", "On");
        for (int s = 1; s <= kSlots; ++s)
            settings.slotEntry(s, 2);
        QVERIFY(writeSettings(settings));
        program.setEnvironmentAdjustment([speechAddress](const QProcessEnvironment& prepared) {
            QProcessEnvironment env = prepared;
            env.insert(QStringLiteral("SPEECHD_ADDRESS"), speechAddress);
            // libspeechd's leak on a failed connection is suppressed by its function's name, which only the
            // full unwinder finds: the library and glib keep no frame pointers.
            if (env.contains(QStringLiteral("ASAN_OPTIONS")))
                env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":fast_unwind_on_malloc=0"));
            return env;
        });
    }
};

} // namespace

class TestRealProgramSpeech : public QObject {
    Q_OBJECT
    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
            QSKIP("speech-dispatcher is not installed (scripts/install-deps.sh test)");
        m_screen = std::make_unique<XvfbSession>();
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
    }

    // The selection where it settles, a slot switch with its folder and entry, the delete question with the
    // file's name: each reaches the service, in the order the person met them.
    void saysTheSelectionThroughTheService() {
        PrivateSpeechService service;
        QTRY_VERIFY2_WITH_TIMEOUT(service.isListening(), qPrintable(service.diagnostics()), kWaitMs);
        Fixture f(*m_screen, service.address());
        const auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(service.texts().contains(QStringLiteral("f01")),
                                  qPrintable(service.texts().join(u'|')), kWaitMs);

        QVERIFY2(run->pressKeys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")}),
                 run->diagnostics().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(service.texts().contains(QStringLiteral("f04")),
                                  qPrintable(service.texts().join(u'|')), kWaitMs);
        QVERIFY2(run->pressKeys({QStringLiteral("3")}), run->diagnostics().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(service.texts().contains(QStringLiteral("3, slot3, film")),
                                  qPrintable(service.texts().join(u'|')), kWaitMs);
        QVERIFY2(run->pressKeys({QStringLiteral("Delete")}), run->diagnostics().constData());
        const XClient::WindowId dialog = run->waitForOtherWindow(kDeleteDialogTitle);
        QVERIFY2(dialog, run->diagnostics().constData());
        const QString question = DeleteConfirmation::question() + QStringLiteral(" film.mp4");
        QTRY_VERIFY2_WITH_TIMEOUT(service.texts().contains(question), qPrintable(service.texts().join(u'|')),
                                  kWaitMs);
        QVERIFY2(saidInOrder(service.texts(), {QStringLiteral("f01"), QStringLiteral("f04"),
                                               QStringLiteral("3, slot3, film"), question}),
                 qPrintable(service.texts().join(u'|')));
        QVERIFY(service.eachTextCancelsTheLast());

        QVERIFY2(run->pressKeysIn(dialog, {QStringLiteral("Escape")}), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QVERIFY(QFileInfo::exists(f.tree.filePath(QStringLiteral("slot3/film.mp4"))));
    }

    // Without a service: one line in the log, and the window takes keys as ever.
    void saysInTheLogThatNoServiceAnswers() {
        TempTree nowhere;
        Fixture f(*m_screen, QStringLiteral("unix_socket:") + nowhere.filePath(QStringLiteral("none.sock")));
        const auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("Down")}), run->diagnostics().constData());
        QVERIFY2(run->click(kLogButton) && run->click(kLogView), run->diagnostics().constData());
        ForeignWindow other(m_screen->display());
        QString log;
        // The line comes when the connection has failed, on a thread of its own: select the log until it
        // shows.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (run->pressKeys({QStringLiteral("ctrl+a")}),
             (log = other.primarySelection()).contains(QStringLiteral("Speech : unavailable ("))),
            qPrintable(log), kWaitMs);
        QCOMPARE(log.count(QStringLiteral("Speech : ")), 1);
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }

    // A service that takes the connection and never answers holds up neither the keys nor the end of the run.
    void aServiceThatNeverAnswersHoldsNothingUp() {
        TempTree folder;
        const QString path = folder.filePath(QStringLiteral("silent.sock"));
        const SilentSocket silent(path);
        QVERIFY(silent.isListening());
        Fixture f(*m_screen, QStringLiteral("unix_socket:") + path);
        const auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasCaller(), kWaitMs);
        QVERIFY2(run->pressKeys({QStringLiteral("Down"), QStringLiteral("3"), QStringLiteral("Up")}),
                 run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }
};

QTEST_GUILESS_MAIN(TestRealProgramSpeech)
#include "tst_RealProgramSpeech.moc"
