#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// What the lyric box starts with: the text and how many notes it will be filled onto.
struct LRCEditDialogBootstrapInfo
{
    QString lyric;
    // Notes the text is filled onto; more than 0.
    int noteCount = 0;
    // How many of them are not tenuto ("-") notes.
    int nonTenutoNoteCount = 0;
};

// The studio-wide keeper of lyric editing: the lyric box's two options and the requests to
// open it. Until the box itself exists a request stays open until answerLyricEdit() closes
// it, as the box would. Application singleton; GUI thread only.
class RIRNoteLRCEditManager : public QObject
{
    Q_OBJECT

public:
    using FinishCallback = std::function<void(bool accepted, const QString &lyric)>;

    static RIRNoteLRCEditManager *instance();

    explicit RIRNoteLRCEditManager(QObject *parent = nullptr);
    ~RIRNoteLRCEditManager() override;

    // Leave "-" notes out when filling the box's text.
    bool shouldSkipTenuto() const { return m_shouldSkipTenuto; }
    void setShouldSkipTenuto(bool skip);
    // Go on filling the notes after the edited ones with the text left over.
    bool shouldContinueFill() const { return m_shouldContinueFill; }
    void setShouldContinueFill(bool continueFill);

    // Opens the lyric box and returns at once; callback runs once when the box closes,
    // unless context is destroyed first.
    void openLyricEditDialog(
        const LRCEditDialogBootstrapInfo &info, QObject *context, FinishCallback callback);

    // The record of the last box opened (default-constructed before the first).
    LRCEditDialogBootstrapInfo lastBootstrapInfo() const { return m_lastBootstrapInfo; }
    // Boxes opened and not yet closed.
    int openLyricEditCount() const { return int(m_openRequests.size()); }
    // Closes the oldest open box with the answer; whether one was open. A box whose context
    // is gone closes without calling back.
    bool answerLyricEdit(bool accepted, const QString &lyric);
    // Drops every open box without calling back, as closing the studio window does.
    void dropOpenLyricEdits() { m_openRequests.clear(); }

Q_SIGNALS:
    void shouldSkipTenutoChanged();
    void shouldContinueFillChanged();

private:
    struct OpenRequest
    {
        QPointer<QObject> context;
        bool hasContext = false;
        FinishCallback callback;
    };

    bool m_shouldSkipTenuto = false;
    bool m_shouldContinueFill = false;
    LRCEditDialogBootstrapInfo m_lastBootstrapInfo;
    QList<OpenRequest> m_openRequests;
};
