// The smallest program that makes the application object the inspector
// makes (a QApplication on the platform the environment names) and leaves.

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return 0;
}
