// The floor of the hand-over benchmark: a Qt Core hello-world built with the same Qt. It makes the
// application object and ends, the least a process of ours does from exec to exit.
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    return 0;
}
