/*
 * Declares the state that the tool buttons and the toolbar model share. Picking a pitch tool takes
 * two steps: the toolbar records the pick and emits fetchParamsRequest, and pitch mode starts once
 * the model calls setPitchMode(true). Between the two, isEnteringPitchMode() is true, and picking
 * a note tool ends the wait. Note tools need no such request and go straight to the editor.
 */
#pragma once

#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/Track/TrackType.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"

class PatternToolBaseControl;
class PatternToolNoteMouseControl;
class PatternToolNotePenControl;
class PatternToolNoteScissorsControl;
class PatternToolPitchBrushControl;
class PatternToolPitchFixedControl;
class PatternToolPitchEraserControl;
class PatternToolPitchVibratoControl;
class PatternToolPitchSmoothControl;
class PatternToolSpbControl;
class PatternToolMaxControl;
class PatternToolFoldControl;
class ToolBarNoteLangWidget;
class BasePattern;
class QFrame;
class QLabel;
class QLineEdit;

// The pattern editor's 44-px bar: the edited pattern's colour and title (edited in place),
// the grid, the note language, the eight note and pitch tools, maximise and fold. The
// toolbar model feeds it and forwards its requests to the studio. GUI thread only.
class PatternEditToolbar : public QWidget
{
    Q_OBJECT

public:
    // The form's widgets, by their object names.
    struct Ui
    {
        QFrame *frame1 = nullptr;
        QWidget *patternTitleWidget = nullptr;
        QLabel *patternColorLabel = nullptr;
        QLineEdit *patternTitleLineEdit = nullptr;
        QLabel *patternTitleLabel = nullptr;
        QWidget *maskWidget = nullptr;
        PatternToolSpbControl *spbWidget = nullptr;
        QFrame *noteLangFrame = nullptr;
        QFrame *line = nullptr;
        ToolBarNoteLangWidget *noteLangWid = nullptr;
        QWidget *btnsWidget = nullptr;
        PatternToolNoteMouseControl *mouseBtn = nullptr;
        PatternToolNotePenControl *notePenBtn = nullptr;
        PatternToolNoteScissorsControl *scissorsBtn = nullptr;
        PatternToolPitchBrushControl *pitchBrushBtn = nullptr;
        PatternToolPitchFixedControl *fixedBrushBtn = nullptr;
        PatternToolPitchEraserControl *pitchEraserBtn = nullptr;
        PatternToolPitchVibratoControl *vibratoBtn = nullptr;
        PatternToolPitchSmoothControl *smoothBtn = nullptr;
        QFrame *line1 = nullptr;
        QFrame *frame = nullptr;
        PatternToolMaxControl *maximumWidget = nullptr;
        QWidget *foldBGWidget = nullptr;
        PatternToolFoldControl *foldWidget = nullptr;
    };

    explicit PatternEditToolbar(QWidget *parent = nullptr);
    ~PatternEditToolbar() override;

    // The reference is const, but the widgets behind its pointers are not, so a caller can still
    // change them.
    const Ui &form() const { return *ui; }

    // ---- pattern, title, languages, grid, fold ----
    void setTrackAndPatternID(int trackIndex, int patternIndex, TrackTypeNS::TrackType type);
    int trackIndex() const { return m_trackIndex; }
    int patternIndex() const { return m_patternIndex; }
    TrackTypeNS::TrackType trackType() const { return m_trackType; }
    void setPatternColor(const QColor &color);
    void setPatternTitle(const QString &title);
    void setPatternTitleCanEdit(bool canEdit);
    bool patternTitleCanEdit() const { return m_canEditTitle; }
    // The title label's text: the title elided to the label's width.
    QString shownTitle() const;
    bool isEditingTitle() const { return m_editingTitle; }
    void setLangBtn(const QList<LanguageNS::Language> &langs);
    void setDefaultNoteLanguage(LanguageNS::Language lang);
    LanguageNS::Language defaultNoteLanguage() const { return m_defaultLanguage; }
    void updateUnSupportLanguages();
    void setSegmentPerBeatValueLabel(int value);
    void dealTabKey();
    void expandPiano();
    void collapsePiano();
    // Derived from the fold flag, so there is no second value to keep in step with it.
    bool pianoVisible() const { return !m_isFolded; }
    bool isMaximized() const { return m_isMaximized; }
    void setToolsHide(bool hide);
    void cancelMaxStatus(bool isMax);
    void handlePianoFold();

    // ---- tools ----
    void initBtns();
    // Mode 0 treats the control as a note tool and 1 as a pitch tool; another value changes the
    // checked button and nothing else.
    void btnClick(PatternToolBaseControl *control, int mode);
    void handleBtnsExclusive(PatternToolBaseControl *control);
    void handleMouseStateBtnsClicked(PatternToolBaseControl *control);
    void handlePitchToolBtnsClicked(PatternToolBaseControl *control);
    PianoTools::PitchTool generatePitchToolMsg() const;
    // Stores the flag without telling the editor, so the caller has to switch SingPatternEditState
    // itself, as enterPitchMode() does.
    void setPitchMode(bool on);
    bool pitchMode() const { return m_pitchMode; }
    bool isEnteringPitchMode() const;
    void recoverCurBtnState();
    void reloadPatternEditToolbar();
    void changeToolMenu(int tool);
    void setToolButtonsEnabled(bool enabled);
    bool toolButtonsEnabled() const;
    PatternToolBaseControl *currentMouseButton() const { return m_curMouseBtn; }
    PatternToolBaseControl *currentPitchButton() const { return m_curPitchBtn; }

    QSize minimumSizeHint() const override;

public slots:
    void handleLangBtnsClicked(LanguageNS::Language lang, bool isNoteLang);
    void handleSegmentPerBeatWidgetClicked();
    void handleMaxWidClicked(bool currentChecked);
    void handleFoldWidClicked();
    void handleLineEditMenuShow(const QPoint &pos);
    // The second number counts within the group the first one selects: 0, 2 is the scissors, while
    // 1, 2 is the pitch eraser.
    void handleSingPatternEditViewShortcutMsg(int modeType, int toolType);
    void handlePitchToolMenuShow();
    void handlePitchToolSelected();

signals:
    void showMaxFlag();
    // The model searches the second argument for the text hand, and it matters only when visible
    // is true.
    void pianoVisibleAskToChange(bool visible, const QString &hand);
    void pianoVisibleChanged();
    // Emitted when a pitch tool is picked outside pitch mode. The answer may come before the emit
    // returns or much later, after a fetch.
    void fetchParamsRequest();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void makeElidedTitle(const QString &title);
    void beginTitleEdit();
    // Back to the label; commit stores the typed text, else the text shown before returns.
    void finishTitleEdit(bool commit);
    // Commits the line edit's text as the pattern's name.
    void setPatternTitle();

    Ui *ui = nullptr;
    // False until the model confirms pitch mode, so the first pitch pick goes through the request.
    bool m_pitchMode = false;
    // Both indexes are -1 while no pattern is shown.
    int m_trackIndex = -1;
    int m_patternIndex = -1;
    TrackTypeNS::TrackType m_trackType = TrackTypeNS::Empty;
    // The note tool picked last. It is kept through pitch mode and the wait for it, so that
    // recoverCurBtnState() can return to it.
    PatternToolBaseControl *m_curMouseBtn = nullptr;
    // Read together with m_pitchMode: null means a note tool is active, set with the flag off
    // means waiting for pitch mode, set with the flag on means pitch mode.
    PatternToolBaseControl *m_curPitchBtn = nullptr;
    bool m_isEditMenuShowing = false;
    bool m_isFolded = false;
    bool m_isMaximized = false;
    // The exclusive group that initBtns() fills. A button missing from this set would not be
    // unchecked when another is picked.
    QSet<PatternToolBaseControl *> m_btns;
    QList<LanguageNS::Language> m_noteLangs;
    // Until the first sing track tells its own.
    LanguageNS::Language m_defaultLanguage = LanguageNS::Language::CHN;
    bool m_canEditTitle = true;
    // Starts as an invalid QSize, since a negative width or height counts as no size in Qt.
    QSize m_minSize = QSize(-1, -1);

    bool m_editingTitle = false;
    QString m_titleAtEditStart;
    // The pattern the edit began on: the shown one may change before the commit.
    std::weak_ptr<BasePattern> m_editPattern;
};
