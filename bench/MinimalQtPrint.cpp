// The smallest Qt program that prints a line: a QCoreApplication and one
// line on the standard output. bench/startup_bench times the inspector's
// first output against this one's.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::puts("ready");
    std::fflush(stdout);
    return 0;
}
