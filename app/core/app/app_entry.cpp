// The one exported entry of data/app.so.
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Fills the host widget with a single margin-free label; returns 1 without touching anything when
// host is null, and 0 otherwise.
extern "C" Q_DECL_EXPORT int vantrel_app_run(QWidget *host, int argc, char **argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    if (!host)
        return 1;
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Vantrel Zuzu"), host));
    return 0;
}
