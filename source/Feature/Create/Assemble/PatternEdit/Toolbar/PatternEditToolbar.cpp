#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolMaxControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolPitchControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/PatternToolPitchBrushControl.h"

// Skeleton bodies; the toolbar slice replaces them.
PatternEditToolbar::PatternEditToolbar(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
{
    ui->frame1 = new QFrame(this);
    ui->patternTitleWidget = new QWidget(ui->frame1);
    ui->patternColorLabel = new QLabel(ui->patternTitleWidget);
    ui->patternTitleLineEdit = new QLineEdit(ui->patternTitleWidget);
    ui->patternTitleLabel = new QLabel(ui->patternTitleWidget);
    ui->maskWidget = new QWidget(ui->patternTitleWidget);
    ui->spbWidget = new PatternToolSpbControl(ui->frame1);
    ui->noteLangFrame = new QFrame(ui->frame1);
    ui->line = new QFrame(ui->noteLangFrame);
    ui->noteLangWid = new ToolBarNoteLangWidget(ui->noteLangFrame);
    ui->btnsWidget = new QWidget(ui->frame1);
    ui->mouseBtn = new PatternToolNoteMouseControl(ui->btnsWidget);
    ui->notePenBtn = new PatternToolNotePenControl(ui->btnsWidget);
    ui->scissorsBtn = new PatternToolNoteScissorsControl(ui->btnsWidget);
    ui->pitchBrushBtn = new PatternToolPitchBrushControl(ui->btnsWidget);
    ui->fixedBrushBtn = new PatternToolPitchFixedControl(ui->btnsWidget);
    ui->pitchEraserBtn = new PatternToolPitchEraserControl(ui->btnsWidget);
    ui->vibratoBtn = new PatternToolPitchVibratoControl(ui->btnsWidget);
    ui->smoothBtn = new PatternToolPitchSmoothControl(ui->btnsWidget);
    ui->line1 = new QFrame(ui->btnsWidget);
    ui->frame = new QFrame(ui->frame1);
    ui->maximumWidget = new PatternToolMaxControl(ui->frame1);
    ui->foldBGWidget = new QWidget(ui->frame1);
    ui->foldWidget = new PatternToolFoldControl(ui->foldBGWidget);
}

PatternEditToolbar::~PatternEditToolbar() { delete ui; }

void PatternEditToolbar::setTrackAndPatternID(int trackIndex, int patternIndex, TrackTypeNS::TrackType type)
{
    m_trackIndex = trackIndex;
    m_patternIndex = patternIndex;
    m_trackType = type;
}
void PatternEditToolbar::setPatternColor(const QColor &) { }
void PatternEditToolbar::setPatternTitle(const QString &) { }
void PatternEditToolbar::setPatternTitleCanEdit(bool canEdit) { m_canEditTitle = canEdit; }
void PatternEditToolbar::setLangBtn(const QList<LanguageNS::Language> &langs) { m_noteLangs = langs; }
void PatternEditToolbar::setDefaultNoteLanguage(LanguageNS::Language lang) { m_defaultLanguage = lang; }
void PatternEditToolbar::updateUnSupportLanguages() { }
void PatternEditToolbar::setSegmentPerBeatValueLabel(int) { }
void PatternEditToolbar::dealTabKey() { }
void PatternEditToolbar::expandPiano() { }
void PatternEditToolbar::collapsePiano() { }
void PatternEditToolbar::setToolsHide(bool) { }
void PatternEditToolbar::cancelMaxStatus(bool isMax) { m_isMaximized = isMax; }
void PatternEditToolbar::handlePianoFold() { }
void PatternEditToolbar::initBtns() { }
void PatternEditToolbar::btnClick(PatternToolBaseControl *, int) { }
void PatternEditToolbar::handleBtnsExclusive(PatternToolBaseControl *) { }
void PatternEditToolbar::handleMouseStateBtnsClicked(PatternToolBaseControl *) { }
void PatternEditToolbar::handlePitchToolBtnsClicked(PatternToolBaseControl *) { }
PianoTools::PitchTool PatternEditToolbar::generatePitchToolMsg() const { return PianoTools::PIT_Eraser; }
void PatternEditToolbar::setPitchMode(bool on) { m_pitchMode = on; }
bool PatternEditToolbar::isEnteringPitchMode() const { return !m_pitchMode && m_curPitchBtn; }
void PatternEditToolbar::recoverCurBtnState() { }
void PatternEditToolbar::reloadPatternEditToolbar() { }
void PatternEditToolbar::changeToolMenu(int) { }
void PatternEditToolbar::setToolButtonsEnabled(bool) { }
bool PatternEditToolbar::toolButtonsEnabled() const { return true; }
QSize PatternEditToolbar::minimumSizeHint() const { return QWidget::minimumSizeHint(); }
void PatternEditToolbar::handleLangBtnsClicked(LanguageNS::Language, bool) { }
void PatternEditToolbar::handleSegmentPerBeatWidgetClicked() { }
void PatternEditToolbar::handleMaxWidClicked(bool) { }
void PatternEditToolbar::handleFoldWidClicked() { }
void PatternEditToolbar::handleLineEditMenuShow(const QPoint &) { }
void PatternEditToolbar::handleSingPatternEditViewShortcutMsg(int, int) { }
void PatternEditToolbar::handlePitchToolMenuShow() { }
void PatternEditToolbar::handlePitchToolSelected() { }
bool PatternEditToolbar::eventFilter(QObject *watched, QEvent *event) { return QWidget::eventFilter(watched, event); }
void PatternEditToolbar::keyPressEvent(QKeyEvent *event) { QWidget::keyPressEvent(event); }
void PatternEditToolbar::keyReleaseEvent(QKeyEvent *event) { QWidget::keyReleaseEvent(event); }
void PatternEditToolbar::makeElidedTitle(const QString &) { }
void PatternEditToolbar::setPatternTitle() { }
