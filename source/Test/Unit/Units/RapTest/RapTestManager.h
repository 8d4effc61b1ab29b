#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>

class SingNote;
class SingPattern;

// Experimental rap parameters of sing patterns and notes, in memory only: nothing stores,
// copies or synthesizes them. Entries are keyed by object identity and hold the object
// weakly, so an entry goes with its note or pattern (an undo that keeps the object alive
// keeps its values) and a later object at the same address starts empty. GUI thread only.
class RapTestManager : public QObject
{
    Q_OBJECT

public:
    explicit RapTestManager(QObject *parent = nullptr);

    static RapTestManager *instance();
    // True once a manager has been constructed.
    static bool hasData();

    // The stored object, inserted empty first when there is none. Keep the reference no
    // longer than the current call: a later insertion may move it.
    QJsonObject &getRapInfo(const std::shared_ptr<SingPattern> &pattern);
    QJsonObject &getRapInfo(const std::shared_ptr<SingNote> &note);

    // NaN when the key is absent; a present value that is not a number reads as 0.
    static double getValue(const QJsonObject &info, const QString &key);
    // NaN removes the key, so that it reads back as absent.
    static void setValue(QJsonObject &info, const QString &key, double value);
    double getBasePitch(const std::shared_ptr<SingPattern> &pattern);
    void setBasePitch(const std::shared_ptr<SingPattern> &pattern, double value);
    double getRapNoteProperty(const std::shared_ptr<SingNote> &note, const QString &key);

    // Entries whose object is still alive.
    int noteInfoCount();
    int patternInfoCount();

signals:
    // Emitted by the writers of the values, never by the manager itself.
    void rapInfoChanged(std::shared_ptr<SingPattern> pattern);

private:
    template <typename T>
    struct Entry
    {
        std::weak_ptr<T> object;
        QJsonObject info;
    };
    template <typename T>
    using Infos = QHash<const T *, Entry<T>>;

    template <typename T>
    static QJsonObject &infoOf(Infos<T> &infos, const std::shared_ptr<T> &object);
    template <typename T>
    static void dropGone(Infos<T> &infos);

    Infos<SingNote> m_noteInfos;
    Infos<SingPattern> m_patternInfos;
};
