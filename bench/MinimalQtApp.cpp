// The smallest program that makes the application object the inspector
// makes (a QApplication on the platform the environment names) and leaves.
// bench/startup-bench times the inspector against it and prints the
// result as "ratio: inspector_rows_over_minimal_qt_app = X".

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return 0;
}
