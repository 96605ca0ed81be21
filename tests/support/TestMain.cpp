#include <QApplication>
#ifdef RALIVO_UI_TESTS
#include "app/Application.h"
#include "widgets/Ansicht.h"
#endif
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; keep the tests from touching the user's.
    static QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(runtimeDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    }
    // Window sizes and other per-user settings go to a folder of this run, never the user's.
    static QTemporaryDir settingsDir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsDir.path());
#ifdef RALIVO_UI_TESTS
    ralivo::Application app(argc, argv);
    // Window sizes and column widths go to a file of each test, never to the user's settings.
    struct EigeneAnsicht : ::testing::EmptyTestEventListener {
        QTemporaryDir dir;
        int n = 0;
        void OnTestStart(const ::testing::TestInfo&) override {
            ralivo::setAnsichtSpeicher(dir.filePath(QStringLiteral("ansicht%1.ini").arg(++n)));
        }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new EigeneAnsicht);
#else
    QApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
