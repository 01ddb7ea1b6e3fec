// Entry point of every test program: a Qt application object (a GUI one for
// window tests) so that event loops, timers and queued calls work.
#include <gtest/gtest.h>
#ifdef CLIPFOLIO_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
