/*
 * Writes a text dump and a short note when a fatal signal arrives, and hands the note of an
 * earlier run to a callback on the next start. setDumpPath reads and removes the old note, encodes
 * the new paths into a Prepared block, publishes it through s_prepared and installs the handlers
 * once. setAnnotation rebuilds a ready-made text block in the same manner. The handler reaches
 * this data only through atomics and never takes State::mutex, which orders the ordinary callers.
 * writeDumpNow shares writeDump with the handler but leaves no note.
 */
#include "Platform/CrashDump/CrashDumpHandler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QUuid>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <mutex>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Path/PathHelper.h"
#include "Platform/CrashDump/internal/CrashNote.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 128;
// The extra bytes leave room for the ".tmp" suffix of noteTempPath and the terminating zero.
constexpr size_t kPathCapacity = PATH_MAX + 16;
// No newline, unlike kDumpHeader: CrashNote::take compares it with a line already split off, and
// writeNote adds the newline itself.
constexpr char kNoteHeader[] = "QOV crash note 1";
constexpr char kDumpHeader[] = "QOV crash dump 1\n";

// Everything the handler writes that is known before the crash. Never freed: a crash on
// another thread may still be reading a replaced one.
struct Prepared
{
    // Kept apart from dumpName because writeDump opens the folder first and creates the file
    // relative to it.
    char folderPath[kPathCapacity] = {};
    char dumpName[NAME_MAX + 1] = {};
    // Empty when the caller gave no note path; writeNote then does nothing.
    char notePath[kPathCapacity] = {};
    char noteTempPath[kPathCapacity] = {};
    QByteArray noteDumpLine; // "dump=<dump path without extension>\n"
};

// Not changed after it is published, so the handler can read it without a lock. A change of
// annotations makes a new block.
struct TextBlock
{
    QByteArray text;
};

std::atomic<Prepared *> s_prepared {nullptr};
std::atomic<TextBlock *> s_annotations {nullptr};
// The first thread to enter the handler, 0 before that. Never reset, since the process is then on
// its way out.
std::atomic<pid_t> s_crashingThread {0};

// Process-lifetime state of the non-signal side, never destroyed (a crash during static
// destruction must still find it).
struct State
{
    // Guards the other members. The signal handler must not take it: the crashed thread may be the
    // one holding it.
    std::mutex mutex;
    QMap<QString, QString> annotations;
    QString dumpPathWithoutExtension;
    bool handlersInstalled = false;
    std::vector<TextBlock *> oldBlocks; // kept reachable, see Prepared
    std::vector<Prepared *> oldPrepared;
};

State &state()
{
    static State *s = new State;
    return *s;
}

// Percent-encodes, among others, '%', '=' and newlines, so that each entry stays on one line and
// its first '=' is the separator: "a=b" becomes "a%3Db". decodeValue reverses it.
QByteArray encodeValue(const QString &value)
{
    return value.toUtf8().toPercentEncoding("/ :@+,()[]");
}

QString decodeValue(const QByteArray &value)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

// Counts the terminating zero, so a name of 255 bytes just fits into 256. When the source is too
// long the target stays untouched.
template <size_t Capacity>
bool copyPath(char (&target)[Capacity], const QByteArray &source)
{
    if (source.size() + 1 > static_cast<qsizetype>(Capacity))
        return false;
    std::memcpy(target, source.constData(), static_cast<size_t>(source.size()));
    target[source.size()] = '\0';
    return true;
}

// --- async-signal-safe output -------------------------------------------------------

class SafeWriter
{
public:
    // Borrows the descriptor; whoever opened it closes it.
    explicit SafeWriter(int fd)
        : m_fd(fd)
    { }

    bool ok() const { return m_ok; }

    // write may take only part of the data, so the loop goes on from where it stopped. A result of
    // 0 counts as failure, or the loop might never end. m_ok stays false after a failure even if
    // later writes succeed.
    void bytes(const char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_ok = false;
                return;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
    }

    void text(const char *s) { bytes(s, std::strlen(s)); }

    // Formats by hand because printf and its kin are not async-signal-safe. Digits are filled in
    // from the end of the buffer: -42 stores '2', '4', then '-'. The longest value,
    // -9223372036854775808, needs 20 of the 24 characters.
    void decimal(long long value)
    {
        char buffer[24];
        char *end = buffer + sizeof buffer;
        char *p = end;
        const bool negative = value < 0;
        // Negated as unsigned, because the lowest long long has no positive counterpart and
        // negating it would overflow.
        unsigned long long magnitude
            = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        // Runs at least once, so that 0 prints "0" and not nothing.
        do {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            *--p = '-';
        bytes(p, static_cast<size_t>(end - p));
    }

    // Always 16 digits, highest first: 0x1f prints as 0x000000000000001f.
    void hex(unsigned long long value)
    {
        char buffer[18];
        buffer[0] = '0';
        buffer[1] = 'x';
        for (int i = 0; i < 16; ++i)
            buffer[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 0xF];
        bytes(buffer, sizeof buffer);
    }

private:
    int m_fd;
    bool m_ok = true;
};

const char *signalName(int sig)
{
    switch (sig) {
    case 0:
        return "none";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

// Writes the program counter and stack pointer at the time of the signal. Writes nothing without a
// context, or on processors other than the two handled here.
void writeRegisters(SafeWriter &out, const void *context)
{
    if (!context)
        return;
    const auto *uc = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    out.text("pc: ");
    out.hex(static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_RIP]));
    out.text("\nsp: ");
    out.hex(static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_RSP]));
    out.text("\n");
#elif defined(__aarch64__)
    out.text("pc: ");
    out.hex(static_cast<unsigned long long>(uc->uc_mcontext.pc));
    out.text("\nsp: ");
    out.hex(static_cast<unsigned long long>(uc->uc_mcontext.sp));
    out.text("\n");
#else
    (void)uc;
#endif
}

// sig 0: a dump asked for while the program goes on.
bool writeDump(const char *folderPath, const char *dumpName, int sig, const siginfo_t *info,
    const void *context, pid_t tid)
{
    // The folder is made only now, so that launches without a crash leave none behind.
    if (::mkdir(folderPath, 0700) != 0 && errno != EEXIST)
        return false;
    // EEXIST above says only that something has this name. These flags refuse it if it is a plain
    // file or a link.
    const int folderFd = ::open(folderPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    // Never through a link or into a file that is already there: the dump's name is new.
    const int fd
        = ::openat(folderFd, dumpName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(folderFd);
    if (fd < 0)
        return false;
    SafeWriter out(fd);
    out.text(kDumpHeader);
    out.text("signal: ");
    out.decimal(sig);
    out.text(" ");
    out.text(signalName(sig));
    out.text("\ncode: ");
    out.decimal(info ? info->si_code : 0);
    out.text("\naddress: ");
    out.hex(info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0ULL);
    out.text("\n");
    writeRegisters(out, context);
    out.text("pid: ");
    out.decimal(::getpid());
    out.text("\nthread: ");
    out.decimal(tid);
    // Linux thread names take at most 16 bytes with their terminator, so the last byte here stays
    // zero.
    char threadName[17] = {};
    if (::prctl(PR_GET_NAME, threadName, 0, 0, 0) == 0) {
        out.text(" ");
        out.text(threadName);
    }
    out.text("\ntime: ");
    out.decimal(static_cast<long long>(::time(nullptr)));
    out.text("\n");
    if (const TextBlock *annotations = s_annotations.load())
        out.bytes(annotations->text.constData(), static_cast<size_t>(annotations->text.size()));
    out.text("backtrace:\n");
    // Taken before the frames: backtrace_symbols_fd writes straight to fd, where out cannot see a
    // failure. The result thus speaks for everything up to the "backtrace:" line.
    const bool headerWritten = out.ok();
    void *frames[kMaxFrames];
    const int frameCount = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, frameCount, fd);
    out.text("end\n");
    ::close(fd);
    return headerWritten;
}

// Written even when the dump failed, with dump_written=0, so the next launch still learns of the
// crash. The lines are what CrashNote::take reads back.
void writeNote(const Prepared &prepared, bool dumpWritten, int sig)
{
    if (prepared.notePath[0] == '\0')
        return;
    // Whatever holds the name (a note torn by a crash, a link) goes; the note is new.
    ::unlink(prepared.noteTempPath);
    const int fd
        = ::open(prepared.noteTempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    SafeWriter out(fd);
    out.text(kNoteHeader);
    out.text("\ndump_written=");
    out.text(dumpWritten ? "1" : "0");
    out.text("\nsignal=");
    out.decimal(sig);
    out.text("\n");
    out.bytes(prepared.noteDumpLine.constData(), static_cast<size_t>(prepared.noteDumpLine.size()));
    if (const TextBlock *annotations = s_annotations.load())
        out.bytes(annotations->text.constData(), static_cast<size_t>(annotations->text.size()));
    ::close(fd);
    // The next launch sees a whole note or none.
    if (out.ok())
        ::rename(prepared.noteTempPath, prepared.notePath);
    else
        ::unlink(prepared.noteTempPath);
}

void dieWithDefaultAction(int sig)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
    // Blocked while the handler runs: delivered, with the default action, on return. A
    // fault would also recur on return, but a raised or sent signal would not.
    ::raise(sig);
}

// The first thread to arrive writes the dump and the note; every later arrival ends in
// dieWithDefaultAction without writing.
void onFatalSignal(int sig, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    const pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
    pid_t expected = 0;
    // On failure expected receives the id already stored, which tells a second fault on this
    // thread from a crash on another one. A thread must not wait for itself.
    if (!s_crashingThread.compare_exchange_strong(expected, tid)) {
        if (expected != tid) {
            // Another thread is writing the dump; the process ends when it is done.
            for (int i = 0; i < 100; ++i) {
                // 100 pauses of 0.1 s: about ten seconds for the writer to finish before this
                // thread ends the process itself.
                const timespec pause {0, 100 * 1000 * 1000};
                ::nanosleep(&pause, nullptr);
            }
        }
        dieWithDefaultAction(sig); // a fault inside this handler, or a stuck writer
        errno = savedErrno;
        return;
    }
    if (const Prepared *prepared = s_prepared.load()) {
        // The dump comes first because the note records whether it was written.
        const bool written
            = writeDump(prepared->folderPath, prepared->dumpName, sig, info, context, tid);
        writeNote(*prepared, written, sig);
    }
    dieWithDefaultAction(sig);
    errno = savedErrno;
}

// --- set-up (ordinary code) -----------------------------------------------------------

// A thread that overflows its stack can run the handler only on a stack of its own.
constexpr size_t kAlternateStackBytes = 256 * 1024;

bool hasAlternateStack()
{
    // With a null new stack, sigaltstack only reports the current one.
    stack_t current;
    return ::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE);
}

// The memory must hold kAlternateStackBytes and stay allocated for as long as the calling thread
// may take a signal on it.
bool useAlternateStack(char *memory)
{
    stack_t stack;
    stack.ss_sp = memory;
    stack.ss_size = kAlternateStackBytes;
    stack.ss_flags = 0;
    return ::sigaltstack(&stack, nullptr) == 0;
}

// The installing thread's stack lives as long as the process: a crash during static
// destruction must still find it.
void ensureAlternateStack()
{
    if (hasAlternateStack())
        return;
    static char *s_stack = new char[kAlternateStackBytes];
    useAlternateStack(s_stack);
}

// Another thread's stack is switched off and freed when the thread ends.
struct ThreadAlternateStack
{
    // Empty when prepareThisThread found a stack already in place; the destructor then leaves that
    // one alone.
    std::unique_ptr<char[]> memory;

    ~ThreadAlternateStack()
    {
        if (!memory)
            return;
        // The stack is switched off before memory is released, which happens after this body.
        // Otherwise a late signal would run on freed memory.
        stack_t off {};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }
};

thread_local ThreadAlternateStack t_alternateStack;

void installHandlers()
{
    // backtrace loads its unwinder on first use; that must not happen inside the handler.
    void *frames[2];
    ::backtrace(frames, 2);
    ensureAlternateStack();
    // Signal actions hold for the whole process but an alternate stack only for its thread, which
    // is why other threads call prepareThisThread.
    for (int sig : kFatalSignals) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = onFatalSignal;
        // SA_SIGINFO passes the siginfo and context that writeDump reports; SA_ONSTACK makes the
        // handler use the alternate stack.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(sig, &action, nullptr);
    }
}

// The caller holds s.mutex. The whole text is rebuilt and swapped in at once, so a crash at any
// moment sees the old set or the new one, never a mixture. QMap keeps the lines in key order.
void publishAnnotations(State &s)
{
    QByteArray text;
    for (auto it = s.annotations.cbegin(); it != s.annotations.cend(); ++it)
        text += "annotation." + encodeValue(it.key()) + '=' + encodeValue(it.value()) + '\n';
    auto *block = new TextBlock {text};
    TextBlock *old = s_annotations.exchange(block);
    if (old)
        s.oldBlocks.push_back(old);
}

} // namespace

// Hands out a note at most once, as the file is removed on reading. True only when the header
// matches and a dump path is present; dumpWritten may still be false.
bool CrashNote::take(const QString &notePath, Note *note)
{
    if (notePath.isEmpty())
        return false;
    QFile::remove(notePath + QStringLiteral(".tmp")); // left by a crash while writing a note
    QFile file(notePath);
    if (!file.exists())
        return false;
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    file.close();
    // Removed before its content is judged, so a damaged note is not met again at every launch.
    QFile::remove(notePath);

    const QList<QByteArray> lines = content.split('\n');
    if (lines.isEmpty() || lines.first() != kNoteHeader)
        return false;
    bool hasDump = false;
    for (const QByteArray &line : lines) {
        // Encoded keys hold no '=', so the first one separates key and value. Lines without one,
        // such as the header and the empty piece after the last newline, are skipped.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "dump_written") {
            note->dumpWritten = value == "1";
        } else if (key == "dump") {
            note->dumpPath = decodeValue(value);
            hasDump = !note->dumpPath.isEmpty();
        } else if (key.startsWith("annotation.")) {
            // 11 is the length of "annotation.": "annotation.build=7" yields key "build" and value
            // "7". Other keys, such as signal, are ignored.
            note->annotations.insert(decodeValue(key.mid(11)), decodeValue(value));
        }
    }
    return hasDump;
}

bool CrashDumpHandler::setDumpPath(
    const QString &folder, const QString &notePath, Callback callback)
{
    State &s = state();
    CrashNote::Note note;
    // Must come before the new paths are published: a crash from then on may write a note to this
    // same path, which belongs to the next launch.
    const bool hasNote = CrashNote::take(notePath, &note);

    bool installed = false;
    const QString cleanFolder = PathHelper::standardlizePath(folder);
    // Only the parent is ensured here; writeDump makes the last folder when it is needed.
    const QString parent = QFileInfo(cleanFolder).path();
    if (!cleanFolder.isEmpty() && (QDir(parent).exists() || PrivateFolder::makePath(parent))) {
        // A fresh id for every call, since writeDump refuses to reuse an existing file name.
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString dumpBase = PathHelper::appendComponent(cleanFolder, id);
        auto *prepared = new Prepared;
        // If any path is too long, nothing is published and an earlier set-up stays in force.
        bool fits = copyPath(prepared->folderPath, QFile::encodeName(cleanFolder))
            && copyPath(prepared->dumpName, QFile::encodeName(id + QStringLiteral(".dmp")));
        if (!notePath.isEmpty()) {
            fits = fits && copyPath(prepared->notePath, QFile::encodeName(notePath))
                && copyPath(
                    prepared->noteTempPath, QFile::encodeName(notePath + QStringLiteral(".tmp")));
        }
        prepared->noteDumpLine = "dump=" + encodeValue(dumpBase) + '\n';
        if (fits) {
            std::lock_guard<std::mutex> lock(s.mutex);
            // setAnnotation may have published a block already; otherwise this publishes the
            // annotations as they stand, possibly an empty text.
            if (!s_annotations.load())
                publishAnnotations(s);
            if (Prepared *old = s_prepared.exchange(prepared))
                s.oldPrepared.push_back(old);
            s.dumpPathWithoutExtension = dumpBase;
            // Handlers go in after s_prepared is set, so the first signal they catch finds its
            // paths. Later calls only swap the paths.
            if (!s.handlersInstalled) {
                installHandlers();
                s.handlersInstalled = true;
            }
            installed = true;
        } else {
            delete prepared;
        }
    }

    // Called after the lock is released, so the callback may itself use setAnnotation or
    // dumpPathWithoutExtension, which take the same mutex. It runs even when the new path could
    // not be set up.
    if (hasNote && callback)
        callback(note.dumpWritten, note.dumpPath, note.annotations);
    return installed;
}

void CrashDumpHandler::setAnnotation(const QString &key, const QString &value)
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An empty value removes the key, so no annotation is ever stored empty.
    if (value.isEmpty())
        s.annotations.remove(key);
    else
        s.annotations.insert(key, value);
    publishAnnotations(s);
}

// Acts on the calling thread only, so it has to run on the thread that needs the stack. Repeated
// calls do nothing.
void CrashDumpHandler::prepareThisThread()
{
    if (t_alternateStack.memory || hasAlternateStack())
        return;
    auto memory = std::make_unique<char[]>(kAlternateStackBytes);
    // Ownership moves only if the system accepted the stack; otherwise the memory is freed on
    // return.
    if (useAlternateStack(memory.get()))
        t_alternateStack.memory = std::move(memory);
}

QString CrashDumpHandler::dumpPathWithoutExtension()
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.dumpPathWithoutExtension;
}

// Returns the path with its ".dmp" extension, or an empty string on failure or before a successful
// setDumpPath. Uses an id of its own, so the name prepared for a real crash stays free.
QString CrashDumpHandler::writeDumpNow()
{
    const Prepared *prepared = s_prepared.load();
    if (!prepared)
        return {};
    const QString folder = QFile::decodeName(prepared->folderPath);
    const QString path = PathHelper::appendComponent(
        folder, QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".dmp"));
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    // There is no signal to supply a context, so the registers recorded are those of this
    // function.
    ucontext_t context;
    const bool hasContext = ::getcontext(&context) == 0;
    const pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
    if (writeDump(prepared->folderPath, name.constData(), 0, nullptr,
            hasContext ? &context : nullptr, tid))
        return path;
    // A torn dump would pass for a whole one.
    const QByteArray encoded = QFile::encodeName(path);
    struct stat entry;
    // lstat looks at the name itself, so a link or folder found there is left alone. If writeDump
    // failed before creating the file, there is nothing to remove.
    if (::lstat(encoded.constData(), &entry) == 0 && S_ISREG(entry.st_mode))
        ::unlink(encoded.constData());
    return {};
}
