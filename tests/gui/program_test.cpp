// The desktop program as a person starts it: the real tavrik-gui binary in a working folder.
#include <QProcess>
#include <QTest>

#include <filesystem>

#include "platform/folder_lock.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;

// Starts lk_program with lk_arguments in the current folder on Qt's offscreen platform.
void Start(QProcess& lk_process, const char* lk_program, const QStringList& lk_arguments) {
    lk_process.setProgram(QString::fromUtf8(lk_program));
    lk_process.setArguments(lk_arguments);
    lk_process.setWorkingDirectory(QString::fromStdString(fs::current_path().string()));
    QProcessEnvironment wkl_environment = QProcessEnvironment::systemEnvironment();
    wkl_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    lk_process.setProcessEnvironment(wkl_environment);
    lk_process.start();
}

// Runs `tavrik lk_arguments` to its end and answers its exit code.
int Run_tavrik(const QStringList& lk_arguments, QByteArray& lk_out_err) {
    QProcess wkl_process;
    Start(wkl_process, TAVRIK_BIN, lk_arguments);
    wkl_process.waitForFinished(120000);
    lk_out_err = wkl_process.readAllStandardError();
    return wkl_process.exitCode();
}

void End(QProcess& lk_process) {
    lk_process.kill();
    lk_process.waitForFinished(10000);
}

}  // namespace

class Program_test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::Temp_folder> m_p_folder;
    std::unique_ptr<testing::Current_folder_guard> m_p_in_folder;

private slots:
    void init() {
        m_p_folder = std::make_unique<testing::Temp_folder>();
        m_p_in_folder = std::make_unique<testing::Current_folder_guard>(m_p_folder->Path());
        QByteArray wkl_err;
        QCOMPARE(Run_tavrik({QStringLiteral("init")}, wkl_err), 0);
    }
    void cleanup() {
        m_p_in_folder.reset();
        m_p_folder.reset();
    }

    // While the program is open, a run of the command in its folder is turned away before it writes.
    void anOpenProgramHoldsItsFolder() {
        QProcess wkl_program;
        Start(wkl_program, TAVRIK_GUI_BIN, {});
        QVERIFY(wkl_program.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!Folder_lock().Is_held(), 60000);

        QByteArray wkl_err;
        QCOMPARE(Run_tavrik({QStringLiteral("run"), QStringLiteral("--yes")}, wkl_err), 1);
        QVERIFY2(wkl_err.contains("another run is working in"), wkl_err.constData());
        QVERIFY(!fs::exists("WordBasisListA.txt"));
        End(wkl_program);
    }

    // A program started in a folder a run holds says so and touches nothing there.
    void aProgramInAHeldFolderSaysSoAndWritesNothing() {
        const Folder_lock wkl_lock;
        QVERIFY(wkl_lock.Is_held());
        QProcess wkl_program;
        Start(wkl_program, TAVRIK_GUI_BIN, {});
        QVERIFY(wkl_program.waitForStarted(30000));
        QByteArray wkl_err;
        QTRY_VERIFY_WITH_TIMEOUT((wkl_err += wkl_program.readAllStandardError()).contains("another run is working in"),
                                 60000);
        QVERIFY(!fs::exists("Log101.txt"));
        End(wkl_program);
    }
};

}  // namespace tavrik

QTEST_GUILESS_MAIN(tavrik::Program_test)
#include "program_test.moc"
