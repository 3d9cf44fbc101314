#pragma once

#include <QtTest>

// Points HOME and the XDG folders at a fresh temporary folder for this process, so that the
// per-user store, the autostart folder and the INI fallback never touch the real home.
// Call before the application object exists.
void UseIsolatedHome();

// Like QTEST_MAIN / QTEST_GUILESS_MAIN, with an isolated home.
#define QUORVANE_TEST_MAIN(TestClass, AppClass)                                                    \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QUORVANE_RUN_TESTS(TestClass, AppClass)                                                    \
    }

// The body of main() of QUORVANE_TEST_MAIN and its variants.
#define QUORVANE_RUN_TESTS(TestClass, AppClass)                                                    \
    UseIsolatedHome();                                                                             \
    AppClass app(argc, argv);                                                                      \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                       \
    TestClass tc;                                                                                  \
    QTEST_SET_MAIN_SOURCE_PATH                                                                     \
    return QTest::qExec(&tc, argc, argv);
