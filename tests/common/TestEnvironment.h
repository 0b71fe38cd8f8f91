#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTest>

namespace TestEnvironment {

// Gives the test process a fresh HOME, XDG folders and settings location of its own (removed at
// exit) and the offscreen platform, so no test reads or writes the developer's files or display.
// Call before the application object is created.
void isolate();

// The folder isolate() made.
QString root();

} // namespace TestEnvironment

// QTEST_GUILESS_MAIN with the isolated environment.
#define KELVANE_TEST_MAIN(TestObject) KELVANE_TEST_MAIN_WITH(QCoreApplication, TestObject)

// The same with another application class (QGuiApplication for a test that needs the desktop's
// key bindings or text layout, offscreen).
#define KELVANE_TEST_MAIN_WITH(Application, TestObject)                                                                               \
    int main(int argc, char *argv[])                                                                                                  \
    {                                                                                                                                 \
        TestEnvironment::isolate();                                                                                                   \
        Application app(argc, argv);                                                                                                  \
        TestObject test;                                                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                                    \
        return QTest::qExec(&test, argc, argv);                                                                                       \
    }
