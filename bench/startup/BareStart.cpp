// The yardstick of the start-up benchmark: the least a Qt Widgets program does before a user
// sees it. QApplication and one shown 1280×800 widget; at its window's first expose it writes
// "StudioShown <CLOCK_MONOTONIC nanoseconds>" to QOV_STARTUP_MARK_FILE, as the studio does,
// and ends.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

bool writeMark(const char *name)
{
    const QByteArray path = qgetenv("QOV_STARTUP_MARK_FILE");
    if (path.isEmpty())
        return false;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const QByteArray line = QByteArray(name) + ' '
        + QByteArray::number(qint64(now.tv_sec) * 1000000000LL + now.tv_nsec) + '\n';
    const int fd
        = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::close(fd);
    return written;
}

class FirstExpose : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            m_written = writeMark("StudioShown");
            QCoreApplication::exit(m_written ? 0 : 1);
        }
        return false;
    }

private:
    bool m_written = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget widget;
    widget.resize(1280, 800);
    widget.winId();
    FirstExpose marker;
    widget.windowHandle()->installEventFilter(&marker);
    widget.show();
    return app.exec();
}
