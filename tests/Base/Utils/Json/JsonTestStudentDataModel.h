/*
 * Holds a property of each tested kind, with start values a test can recognise. Setters go through
 * three private helpers: one copies values, one takes over a single heap object, and one takes
 * over a list together with its elements. Each helper first records the property name, which
 * wasAssigned() later looks up. Only the setter for the score list held by value does this work
 * itself.
 */
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Base/Utils/Json/JsonTestGuestDataModel.h"
#include "Base/Utils/Json/JsonTestScoreDataModel.h"

// A model with a property of every kind the reflection knows. It owns what its setters
// receive and records which setters ran, so a test can tell an untouched property from one
// set to its default.
class JsonTestStudentDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(int sid READ sid WRITE setSid)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString gender READ gender WRITE setGender)
    Q_PROPERTY(int age READ age WRITE setAge)
    Q_PROPERTY(bool isMonitor READ isMonitor WRITE setIsMonitor)
    Q_PROPERTY(float height READ height WRITE setHeight)
    Q_PROPERTY(double weight READ weight WRITE setWeight)
    Q_PROPERTY(QString note READ note)
    Q_PROPERTY(JsonTestScoreDataModel *score READ score WRITE setScore)
    Q_PROPERTY(JsonTestGuestDataModel *guest READ guest WRITE setGuest)
    Q_PROPERTY(QList<int> *intList READ intList WRITE setIntList)
    Q_PROPERTY(QList<bool> *boolList READ boolList WRITE setBoolList)
    Q_PROPERTY(QList<float> *floatList READ floatList WRITE setFloatList)
    Q_PROPERTY(QList<double> *doubleList READ doubleList WRITE setDoubleList)
    Q_PROPERTY(QList<QString> *stringList READ stringList WRITE setStringList)
    Q_PROPERTY(QList<JsonTestScoreDataModel *> *scoreList READ scoreList WRITE setScoreList)
    Q_PROPERTY(QList<JsonTestGuestDataModel *> *guestList READ guestList WRITE setGuestList)
    Q_PROPERTY(QList<JsonTestScoreDataModel *> *clubList READ clubList WRITE setClubList)
    Q_PROPERTY(QStringList nickNames READ nickNames WRITE setNickNames)
    Q_PROPERTY(qint64 bigNumber READ bigNumber WRITE setBigNumber)
    Q_PROPERTY(Grade grade READ grade WRITE setGrade)
    Q_PROPERTY(QList<int> valueInts READ valueInts WRITE setValueInts)
    Q_PROPERTY(QList<JsonTestScoreDataModel *> valueScores READ valueScores WRITE setValueScores)

public:
    enum class Grade { Junior, Senior };
    // Registers the key names with the meta-object, which is why Senior can be written as the text
    // "Senior" and not as 1.
    Q_ENUM(Grade)

    using ScoreList = QList<JsonTestScoreDataModel *>;
    using GuestList = QList<JsonTestGuestDataModel *>;

    // Invokable, so that the meta-object can construct a student at run time.
    Q_INVOKABLE explicit JsonTestStudentDataModel(QObject *parent = nullptr);
    ~JsonTestStudentDataModel() override;

    // The caller receives a raw pointer and has to delete the student; the type table test wraps
    // it in a unique_ptr.
    static JsonTestStudentDataModel *fromJsonObject(const QJsonObject &json);
    static JsonTestStudentDataModel *fromJsonString(const QString &json);

    // "sid" travels as "server_id", "gender" never travels, and the freshly read lists of
    // "scoreList" and "guestList" are taken as they are; "clubList" is not converted.
    QVariant metaContainerPropertyConvert(const QString &propertyName, void *list) const override;
    QHash<QString, QString> metaPropertyAliasRegistry() const override;
    QStringList metaPropertyBlocklist() const override;

    // Expects the C++ property name, not the JSON key: "sid", not "server_id". True once the
    // setter has run, even if the value did not change.
    bool wasAssigned(const QString &propertyName) const;

    int sid() const { return m_sid; }
    void setSid(int sid) { assign("sid", m_sid, sid); }
    QString name() const { return m_name; }
    void setName(const QString &name) { assign("name", m_name, name); }
    QString gender() const { return m_gender; }
    void setGender(const QString &gender) { assign("gender", m_gender, gender); }
    int age() const { return m_age; }
    void setAge(int age) { assign("age", m_age, age); }
    bool isMonitor() const { return m_isMonitor; }
    void setIsMonitor(bool isMonitor) { assign("isMonitor", m_isMonitor, isMonitor); }
    float height() const { return m_height; }
    void setHeight(float height) { assign("height", m_height, height); }
    double weight() const { return m_weight; }
    void setWeight(double weight) { assign("weight", m_weight, weight); }
    // Has no setter and so no record in m_assigned; a test can only compare the text.
    QString note() const { return QStringLiteral("fixed"); }

    JsonTestScoreDataModel *score() const { return m_score; }
    // Takes ownership: the score must be on the heap and must not be deleted by anyone else.
    // Passing null frees the current one.
    void setScore(JsonTestScoreDataModel *score) { adopt("score", m_score, score); }
    JsonTestGuestDataModel *guest() const { return m_guest; }
    void setGuest(JsonTestGuestDataModel *guest) { adopt("guest", m_guest, guest); }

    QList<int> *intList() const { return m_intList; }
    void setIntList(QList<int> *list) { adopt("intList", m_intList, list); }
    QList<bool> *boolList() const { return m_boolList; }
    void setBoolList(QList<bool> *list) { adopt("boolList", m_boolList, list); }
    QList<float> *floatList() const { return m_floatList; }
    void setFloatList(QList<float> *list) { adopt("floatList", m_floatList, list); }
    QList<double> *doubleList() const { return m_doubleList; }
    void setDoubleList(QList<double> *list) { adopt("doubleList", m_doubleList, list); }
    QList<QString> *stringList() const { return m_stringList; }
    void setStringList(QList<QString> *list) { adopt("stringList", m_stringList, list); }

    ScoreList *scoreList() const { return m_scoreList; }
    // Takes over the list and the scores in it, so both must come from new. Null elements are
    // allowed, as deleting null does nothing.
    void setScoreList(ScoreList *list) { adoptObjects("scoreList", m_scoreList, list); }
    GuestList *guestList() const { return m_guestList; }
    void setGuestList(GuestList *list) { adoptObjects("guestList", m_guestList, list); }
    ScoreList *clubList() const { return m_clubList; }
    void setClubList(ScoreList *list) { adoptObjects("clubList", m_clubList, list); }

    QStringList nickNames() const { return m_nickNames; }
    void setNickNames(const QStringList &names) { assign("nickNames", m_nickNames, names); }
    qint64 bigNumber() const { return m_bigNumber; }
    void setBigNumber(qint64 number) { assign("bigNumber", m_bigNumber, number); }
    Grade grade() const { return m_grade; }
    void setGrade(Grade grade) { assign("grade", m_grade, grade); }
    QList<int> valueInts() const { return m_valueInts; }
    void setValueInts(const QList<int> &values) { assign("valueInts", m_valueInts, values); }
    // The student owns these scores too.
    ScoreList valueScores() const { return m_valueScores; }
    // Takes ownership of the scores but copies the list, so the caller's own list object may go
    // out of scope.
    void setValueScores(const ScoreList &scores);

private:
    // Both arguments must have the same type T, or deduction fails to compile. The name is
    // recorded without comparing old and new value, so setting age to -1 again still counts as
    // assigned.
    template <typename T>
    void assign(const char *propertyName, T &member, const T &value)
    {
        m_assigned.append(QString::fromLatin1(propertyName));
        member = value;
    }
    // For a single heap object or a list of plain values. It does not free what a list's elements
    // point to; lists of models need adoptObjects().
    template <typename T>
    void adopt(const char *propertyName, T *&member, T *value)
    {
        m_assigned.append(QString::fromLatin1(propertyName));
        // Setting the pointer already held must not free it, or the member would dangle.
        if (member != value)
            delete member;
        member = value;
    }
    // Like adopt(), but the old list's elements are deleted as well, because the list holds bare
    // pointers and would leak them.
    template <typename T>
    void adoptObjects(const char *propertyName, QList<T *> *&member, QList<T *> *value)
    {
        m_assigned.append(QString::fromLatin1(propertyName));
        // The old list may be null on the first call; deleteObjects() copes with that.
        if (member != value)
            deleteObjects(member);
        member = value;
    }
    // Elements go first, since the pointers to them are lost once the list is gone.
    template <typename T>
    static void deleteObjects(QList<T *> *list)
    {
        // Guards the dereference; the delete below accepts null by itself.
        if (list)
            qDeleteAll(*list);
        delete list;
    }

    // Names in the order the setters ran. A setter called twice leaves two entries, which makes no
    // difference to wasAssigned().
    QStringList m_assigned;
    // The start values differ from what a failed conversion yields: a JSON string read into an int
    // gives 0, not -1, so the two cases can be told apart.
    int m_sid = -1;
    QString m_name = QStringLiteral("nobody");
    QString m_gender = QStringLiteral("unknown");
    int m_age = -1;
    // Starts true because a bool read from the wrong JSON kind becomes false.
    bool m_isMonitor = true;
    float m_height = -1;
    double m_weight = -1;
    // Every pointer starts null, so a writer that gets an unfilled student meets the null case.
    JsonTestScoreDataModel *m_score = nullptr;
    JsonTestGuestDataModel *m_guest = nullptr;
    QList<int> *m_intList = nullptr;
    QList<bool> *m_boolList = nullptr;
    QList<float> *m_floatList = nullptr;
    QList<double> *m_doubleList = nullptr;
    QList<QString> *m_stringList = nullptr;
    // Owns the list and each score in it, unlike the lists of plain values above, where deleting
    // the list is enough.
    ScoreList *m_scoreList = nullptr;
    GuestList *m_guestList = nullptr;
    ScoreList *m_clubList = nullptr;
    QStringList m_nickNames {QStringLiteral("none")};
    qint64 m_bigNumber = -1;
    Grade m_grade = Grade::Junior;
    // One element with the value 9, not nine elements.
    QList<int> m_valueInts {9};
    // The list is a value, but its elements are owned pointers: the setter and the destructor
    // delete them.
    ScoreList m_valueScores;
};
