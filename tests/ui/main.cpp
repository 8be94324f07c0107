// The widgets need a QApplication for the whole run; listing the tests needs none. A test
// program built with ZELTOR_TEST_ENV_NAME and ZELTOR_TEST_ENV_VALUE runs with that variable set
// before Qt starts: a device pixel ratio, a fontconfig set-up.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
#ifdef ZELTOR_TEST_ENV_NAME
    qputenv(ZELTOR_TEST_ENV_NAME, ZELTOR_TEST_ENV_VALUE);
#endif
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
