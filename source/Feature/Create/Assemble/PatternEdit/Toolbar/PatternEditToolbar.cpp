/*
 * Builds the pattern toolbar and passes its input on to the rest of the editor. A new title or
 * default language becomes an undo command, a language for notes is emitted on
 * SingPatternEditState, the grid value is written to the project, and folding is announced by
 * signals. setTrackAndPatternID has to come first, since the stored indexes and track type decide
 * what the title edit, the language list and handlePianoFold work on; -1 means none. The fold
 * control's own flag is the reverse of m_isFolded, so setFold(true) goes with an unfolded piano,
 * and the code that changes one must keep the other in step.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolMaxControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolPitchControls.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/PatternToolPitchBrushControl.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {

// Used for both the title label and the line edit, so that they cover each other exactly: from x
// 16 to 112 inside the 126 pixel wide title area.
constexpr int kTitleWidth = 96;

// Each rule finds its widget by object name, so the names set in the constructor and the ones here
// must change together; a mismatch gives no error, just an unstyled widget.
const char *const kToolbarStyle = R"(#frame1{
background: rgba(41, 44, 50, 1);
border-bottom-right-radius: 8px;
}
#maskWidget{
border: none;
background-color: transparent;
}
#patternTitleWidget{
background: rgba(41, 44, 50, 1);
}
#patternColorLabel{
background-color: rgba(41, 44, 50, 1);
}
#patternTitleLineEdit{
border: none;
background-color: transparent;
font-weight: 700;
font-size: 11px;
line-height: 13px;
color: white;
}
#btnsWidget{
background-color: transparent;
}
#foldBGWidget{
background-color: rgba(52, 55, 64, 1);
}
#patternTitleLabel{
background: transparent;
font-weight: 700;
font-size: 11px;
line-height: 13px;
color: white;
}
#line{
color: #343740;
})";

// The width is fixed while the height may grow. The layout that receives the spacer takes
// ownership of it.
QSpacerItem *fixedSpacer(int w, int h)
{
    return new QSpacerItem(w, h, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

// Tools are placed by absolute x because their container has no layout. The name serves as object
// name and as style selector, so the image reaches just this control: "mouseBtn" with stem
// "mouse_state" yields "#mouseBtn" showing mouse_state_gray.svg.
void placeTool(PatternToolBaseControl *control, const char *name, int x, const QString &stem)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, 0, 32, 44);
    control->setFixedSize(32, 44);
    control->setStyleSheet(QStringLiteral("#%1{\nimage: url(:/res/Feature/Create/Assemble/"
                                          "PatternEdit/Toolbar/%2_gray.svg);\n}")
                               .arg(QString::fromLatin1(name), stem));
}

} // namespace

PatternEditToolbar::PatternEditToolbar(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PatternEditToolbar"));
    setWindowTitle(QStringLiteral("Form"));
    resize(752, 44);
    setMinimumHeight(44);
    // This is Qt's largest widget size, which means that no maximum applies.
    setMaximumSize(16777215, 16777215);
    // A click has to give the toolbar the keyboard focus, otherwise keyPressEvent and
    // keyReleaseEvent would have nothing to forward after the user clicks here.
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(QString::fromUtf8(kToolbarStyle));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->frame1 = new QFrame(this);
    ui->frame1->setObjectName(QStringLiteral("frame1"));
    ui->frame1->setFrameShape(QFrame::NoFrame);
    ui->frame1->setFrameShadow(QFrame::Plain);
    ui->frame1->setFixedHeight(44);
    verticalLayout->addWidget(ui->frame1);

    auto *horizontalLayout = new QHBoxLayout(ui->frame1);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(1, 0, 14, 0);

    // Title: stacked by geometry, the mask on top takes the double click.
    ui->patternTitleWidget = new QWidget(ui->frame1);
    ui->patternTitleWidget->setObjectName(QStringLiteral("patternTitleWidget"));
    ui->patternTitleWidget->setFixedSize(126, 44);
    ui->patternColorLabel = new QLabel(ui->patternTitleWidget);
    ui->patternColorLabel->setObjectName(QStringLiteral("patternColorLabel"));
    ui->patternColorLabel->setGeometry(0, 0, 8, 44);
    ui->patternColorLabel->setFixedSize(8, 44);
    ui->patternColorLabel->setAlignment(Qt::AlignCenter);
    ui->patternTitleLineEdit = new QLineEdit(ui->patternTitleWidget);
    ui->patternTitleLineEdit->setObjectName(QStringLiteral("patternTitleLineEdit"));
    ui->patternTitleLineEdit->setGeometry(16, 14, kTitleWidth, 15);
    ui->patternTitleLineEdit->setFixedHeight(15);
    // Clicks and Tab cannot focus the edit, so typing starts only through beginTitleEdit, whose
    // explicit setFocus works whatever the policy is.
    ui->patternTitleLineEdit->setFocusPolicy(Qt::NoFocus);
    ui->patternTitleLineEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->patternTitleLineEdit->setFrame(false);
    ui->patternTitleLineEdit->setMaxLength(50);
    ui->patternTitleLabel = new QLabel(ui->patternTitleWidget);
    ui->patternTitleLabel->setObjectName(QStringLiteral("patternTitleLabel"));
    ui->patternTitleLabel->setGeometry(16, 14, kTitleWidth, 15);
    ui->patternTitleLabel->setFixedSize(kTitleWidth, 15);
    // Has to be created after the label and the edit, because Qt stacks later siblings above
    // earlier ones.
    ui->maskWidget = new QWidget(ui->patternTitleWidget);
    ui->maskWidget->setObjectName(QStringLiteral("maskWidget"));
    ui->maskWidget->setGeometry(0, 0, 126, 44);
    ui->maskWidget->setFixedSize(126, 44);
    ui->maskWidget->setFocusPolicy(Qt::ClickFocus);
    horizontalLayout->addWidget(ui->patternTitleWidget);
    horizontalLayout->addItem(fixedSpacer(4, 0));

    ui->spbWidget = new PatternToolSpbControl(ui->frame1);
    ui->spbWidget->setObjectName(QStringLiteral("spbWidget"));
    ui->spbWidget->setMinimumSize(94, 44);
    horizontalLayout->addWidget(ui->spbWidget);

    ui->noteLangFrame = new QFrame(ui->frame1);
    ui->noteLangFrame->setObjectName(QStringLiteral("noteLangFrame"));
    ui->noteLangFrame->setFrameShape(QFrame::NoFrame);
    ui->noteLangFrame->setFrameShadow(QFrame::Plain);
    ui->noteLangFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *horizontalLayout_3 = new QHBoxLayout(ui->noteLangFrame);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 8, 0);
    horizontalLayout_3->addItem(fixedSpacer(8, 20));
    ui->line = new QFrame(ui->noteLangFrame);
    ui->line->setObjectName(QStringLiteral("line"));
    ui->line->setFrameShape(QFrame::VLine);
    ui->line->setFrameShadow(QFrame::Plain);
    ui->line->setFixedSize(1, 30);
    horizontalLayout_3->addWidget(ui->line);
    horizontalLayout_3->addItem(fixedSpacer(8, 20));
    ui->noteLangWid = new ToolBarNoteLangWidget(ui->noteLangFrame);
    ui->noteLangWid->setObjectName(QStringLiteral("noteLangWid"));
    ui->noteLangWid->setFixedSize(32, 44);
    horizontalLayout_3->addWidget(ui->noteLangWid);
    horizontalLayout->addWidget(ui->noteLangFrame);

    // The tools are 32 wide with 8 between them. The first group ends at 80 + 32 = 112, the
    // separator stands at 120, the second group starts at 128, and the last tool ends at 288 + 32
    // = 320, the container's width. Adding or moving a tool means changing these numbers together.
    ui->btnsWidget = new QWidget(ui->frame1);
    ui->btnsWidget->setObjectName(QStringLiteral("btnsWidget"));
    ui->btnsWidget->setFixedSize(320, 44);
    ui->mouseBtn = new PatternToolNoteMouseControl(ui->btnsWidget);
    placeTool(ui->mouseBtn, "mouseBtn", 0, QStringLiteral("mouse_state"));
    ui->notePenBtn = new PatternToolNotePenControl(ui->btnsWidget);
    placeTool(ui->notePenBtn, "notePenBtn", 40, QStringLiteral("note_pen"));
    ui->scissorsBtn = new PatternToolNoteScissorsControl(ui->btnsWidget);
    placeTool(ui->scissorsBtn, "scissorsBtn", 80, QStringLiteral("scissors"));
    ui->pitchBrushBtn = new PatternToolPitchBrushControl(ui->btnsWidget);
    placeTool(ui->pitchBrushBtn, "pitchBrushBtn", 128, QStringLiteral("pitch_pen"));
    ui->fixedBrushBtn = new PatternToolPitchFixedControl(ui->btnsWidget);
    placeTool(ui->fixedBrushBtn, "fixedBrushBtn", 168, QStringLiteral("fixed_brush"));
    ui->pitchEraserBtn = new PatternToolPitchEraserControl(ui->btnsWidget);
    placeTool(ui->pitchEraserBtn, "pitchEraserBtn", 208, QStringLiteral("pitch_eraser"));
    ui->vibratoBtn = new PatternToolPitchVibratoControl(ui->btnsWidget);
    placeTool(ui->vibratoBtn, "vibratoBtn", 248, QStringLiteral("vibrato"));
    ui->smoothBtn = new PatternToolPitchSmoothControl(ui->btnsWidget);
    placeTool(ui->smoothBtn, "smoothBtn", 288, QStringLiteral("smooth"));
    ui->line1 = new QFrame(ui->btnsWidget);
    ui->line1->setObjectName(QStringLiteral("line1"));
    ui->line1->setGeometry(120, 7, 1, 30);
    ui->line1->setFixedSize(1, 30);
    ui->line1->setFrameShape(QFrame::VLine);
    ui->line1->setFrameShadow(QFrame::Plain);
    ui->line1->setLineWidth(1);
    ui->line1->setStyleSheet(QStringLiteral("background-color: rgba(47, 52, 64, 0.5);"));
    horizontalLayout->addWidget(ui->btnsWidget);

    // Holds nothing but an expanding spacer that takes up the spare width, which keeps the
    // maximise and fold controls at the right end.
    ui->frame = new QFrame(ui->frame1);
    ui->frame->setObjectName(QStringLiteral("frame"));
    ui->frame->setFrameShape(QFrame::NoFrame);
    ui->frame->setFrameShadow(QFrame::Plain);
    auto *horizontalLayout_2 = new QHBoxLayout(ui->frame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_2->setStretch(0, 2);
    horizontalLayout->addWidget(ui->frame);

    ui->maximumWidget = new PatternToolMaxControl(ui->frame1);
    ui->maximumWidget->setObjectName(QStringLiteral("maximumWidget"));
    ui->maximumWidget->setFixedSize(64, 44);
    horizontalLayout->addWidget(ui->maximumWidget);
    horizontalLayout->addItem(fixedSpacer(8, 20));

    ui->foldBGWidget = new QWidget(ui->frame1);
    ui->foldBGWidget->setObjectName(QStringLiteral("foldBGWidget"));
    ui->foldBGWidget->setFixedSize(64, 44);
    auto *verticalLayout_2 = new QVBoxLayout(ui->foldBGWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    ui->foldWidget = new PatternToolFoldControl(ui->foldBGWidget);
    ui->foldWidget->setObjectName(QStringLiteral("foldWidget"));
    ui->foldWidget->setFixedSize(64, 44);
    verticalLayout_2->addWidget(ui->foldWidget);
    horizontalLayout->addWidget(ui->foldBGWidget);

    // The toolbar filters its own events as well, so a press on it can end a title edit in the
    // same place as the edit's keys and focus changes.
    installEventFilter(this);
    ui->maskWidget->installEventFilter(this);
    ui->patternTitleLineEdit->installEventFilter(this);
    // The label stands in for the edit until beginTitleEdit swaps them.
    ui->patternTitleLineEdit->hide();

    connect(ui->patternTitleLineEdit, &QLineEdit::customContextMenuRequested, this,
        &PatternEditToolbar::handleLineEditMenuShow);
    connect(ui->spbWidget, &PatternToolSpbControl::spbWidgetClicked, this,
        &PatternEditToolbar::handleSegmentPerBeatWidgetClicked);
    connect(ui->maximumWidget, &PatternToolMaxControl::maxWidClicked, this,
        &PatternEditToolbar::handleMaxWidClicked);
    connect(ui->foldWidget, &PatternToolFoldControl::foldWidClicked, this,
        &PatternEditToolbar::handleFoldWidClicked);

    initBtns();

    new CommonToolTipper(ui->maskWidget, CommonToolTip::Delayed, CommonToolTip::Above,
        tr("双击设定此片段的标题"), QString());

    // Measured once after the whole layout is built, so minimumSizeHint stays the same when
    // handlePianoFold later hides the tools.
    m_minSize = verticalLayout->minimumSize();

    if (CreateManager *manager = CreateManager::instance()) {
        manager->runAfterMainStudioWidgetConstructed(this, [this] {
            // Looked up inside the callback rather than now, and left unconnected if there is no
            // state by then.
            SingPatternEditState *state = SingPatternEditState::aliveObjectIfAny();
            if (!state)
                return;
            // With state as the context object the connection ends when either side is destroyed,
            // so neither captured pointer is used after that. The lambda reads m_isFolded at emit
            // time, which is why callers must update it before they emit pianoVisibleChanged.
            connect(this, &PatternEditToolbar::pianoVisibleChanged, state,
                [this, state] { emit state->viewFoldVisibleChanged(!m_isFolded); });
        });
    }
}

PatternEditToolbar::~PatternEditToolbar()
{
    // Frees only the struct of pointers; the widgets belong to the toolbar through their Qt
    // parents.
    delete ui;
}

// Only stores the context: title, language button and tool visibility are refreshed by their own
// calls. For a singing track the default language is read again, yet the button shows it only
// after the next setLangBtn or setDefaultNoteLanguage. If the track cannot be found or is of
// another class, the former default stays.
void PatternEditToolbar::setTrackAndPatternID(
    int trackIndex, int patternIndex, TrackTypeNS::TrackType type)
{
    m_trackIndex = trackIndex;
    m_patternIndex = patternIndex;
    m_trackType = type;
    if (type != TrackTypeNS::Sing || trackIndex == -1)
        return;
    const Project *project = Project::instance();
    if (!project)
        return;
    if (auto track = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(trackIndex)))
        m_defaultLanguage = track->defaultLanguage();
}

// Red, green and blue are written as 0 to 255 but alpha as a fraction: an alpha of 51 becomes 0.2.
void PatternEditToolbar::setPatternColor(const QColor &color)
{
    ui->patternColorLabel->setStyleSheet(
        QStringLiteral("#patternColorLabel{background-color:rgba(%1,%2,%3,%4);}")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alphaF(), 0, 'g', -1));
}

// Display only: this overload shows a title that is already set, while the one without arguments
// sends the typed text to the undo stack.
void PatternEditToolbar::setPatternTitle(const QString &title)
{
    // A refresh during an edit keeps what was typed: it goes to the pattern the edit began on.
    finishTitleEdit(true);
    QLineEdit *edit = ui->patternTitleLineEdit;
    edit->setText(title);
    edit->setCursorPosition(0);
    edit->clearFocus();
    // The edit holds the full title and the label a shortened one. The next edit starts from the
    // edit's text, so the label must never be used as the source.
    makeElidedTitle(title);
    ui->patternTitleLabel->show();
    ui->maskWidget->show();
    edit->hide();
}

// Tested only on the double click that starts an edit; an edit already running is not stopped.
void PatternEditToolbar::setPatternTitleCanEdit(bool canEdit)
{
    m_canEditTitle = canEdit;
}

QString PatternEditToolbar::shownTitle() const
{
    return ui->patternTitleLabel->text();
}

// A title wider than the label ends in an ellipsis. The label has a fixed width, so nothing needs
// to be shortened again on a resize.
void PatternEditToolbar::makeElidedTitle(const QString &title)
{
    QLabel *label = ui->patternTitleLabel;
    label->setText(QFontMetrics(label->font()).elidedText(title, Qt::ElideRight, label->width()));
}

// Swaps the label for the edit and remembers both the text and the pattern, because another
// pattern may be selected before the edit ends. A second call during an edit does nothing, which
// protects the remembered start text.
void PatternEditToolbar::beginTitleEdit()
{
    if (m_editingTitle)
        return;
    m_editingTitle = true;
    QLineEdit *edit = ui->patternTitleLineEdit;
    m_titleAtEditStart = edit->text();
    // Cleared before the lookup, so that a missing project or an index of -1 leaves no pattern
    // from an earlier edit to be renamed.
    m_editPattern.reset();
    if (const Project *project = Project::instance();
        project && m_trackIndex != -1 && m_patternIndex != -1)
        m_editPattern = project->getPattern(m_trackIndex, m_patternIndex);
    ui->maskWidget->hide();
    ui->patternTitleLabel->hide();
    // Shown before setFocus, since a hidden widget does not get the focus at once.
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    edit->setCursorPosition(edit->text().length());
}

// The single way out of an edit, reached by Enter, Escape, loss of focus, a press on the toolbar
// or a new title from outside. Only the first of these takes effect for one edit; later calls
// return at once.
void PatternEditToolbar::finishTitleEdit(bool commit)
{
    if (!m_editingTitle)
        return;
    // Cleared first: losing the focus below comes back here through the event filter.
    m_editingTitle = false;
    QLineEdit *edit = ui->patternTitleLineEdit;
    // Must happen before the label is rebuilt from the edit's text, or a cancelled name would stay
    // on display.
    if (!commit)
        edit->setText(m_titleAtEditStart);
    edit->clearFocus();
    edit->setCursorPosition(0);
    makeElidedTitle(edit->text());
    edit->hide();
    ui->patternTitleLabel->show();
    ui->maskWidget->show();
    // Done last, with the normal display restored: if the rename leads to another
    // setPatternTitle(title), its finishTitleEdit finds no edit running. m_editPattern may be
    // released only afterwards, as the commit reads it.
    if (commit)
        setPatternTitle();
    m_editPattern.reset();
}

void PatternEditToolbar::setPatternTitle()
{
    const QString name = ui->patternTitleLineEdit->text();
    // An unchanged name returns here, so opening and closing the edit leaves no undo step.
    if (name == m_titleAtEditStart)
        return;
    // Still in the project: a deleted pattern is kept alive by its undo commands.
    const std::shared_ptr<BasePattern> pattern = m_editPattern.lock();
    const Project *project = Project::instance();
    // The track is found from the pattern itself and not from m_trackIndex, which may by now point
    // to another selection. It stays -1 if the pattern has expired or there is no project.
    const int trackIndex =
        pattern && project ? project->getIndexForPattern(pattern).first : -1;
    if (trackIndex == -1) {
        QOV_LOG_WARN << "err: nullptr. Failed to get SINGPATTERNPTR.";
        return;
    }
    TrackViewState *state = TrackViewState::aliveObject();
    if (!state) {
        QOV_LOG_WARN << "err: nullptr. Failed to get TRACKPTR.";
        return;
    }
    // The command's redo renames the pattern and reports it through the arrangement state.
    auto track = std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(trackIndex));
    RIRUndoStack::instance()->push(
        new PatternNameCommand(state, track, pattern, pattern->rawName(), name));
}

void PatternEditToolbar::handleLineEditMenuShow(const QPoint &pos)
{
    QLineEdit *edit = ui->patternTitleLineEdit;
    // Must be set before popup(): the menu takes the focus from the edit, and the FocusOut would
    // otherwise end the edit before cut or paste could act on it. Hiding the menu clears it.
    m_isEditMenuShowing = true;
    auto *menu = new CommonMenu();
    menu->addAction(tr("剪切"), edit, &QLineEdit::cut);
    menu->addAction(tr("复制"), edit, &QLineEdit::copy);
    menu->addAction(tr("粘贴"), edit, &QLineEdit::paste);
    menu->addAction(tr("删除"), edit, &QLineEdit::del);
    menu->addAction(tr("全选"), edit, &QLineEdit::selectAll);
    connect(menu, &QMenu::aboutToHide, this, [this] { m_isEditMenuShowing = false; });
    menu->popup(edit->mapToGlobal(pos));
}

// Watches the mask, the line edit and the toolbar itself. Events are observed and then passed on,
// so the line edit still handles its keys as usual.
bool PatternEditToolbar::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *edit = ui ? ui->patternTitleLineEdit : nullptr;
    if (!edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == ui->maskWidget && m_canEditTitle)
            beginTitleEdit();
        break;
    case QEvent::KeyPress:
        // Escape drops the typed text, while Return and the keypad's Enter commit it. Other keys
        // go to the edit untouched.
        if (watched == edit && m_editingTitle) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape)
                finishTitleEdit(false);
            else if (key == Qt::Key_Return || key == Qt::Key_Enter)
                finishTitleEdit(true);
        }
        break;
    case QEvent::FocusOut:
        // Losing the focus commits like Enter does, except while the edit's own context menu is
        // open.
        if (watched == edit && !m_isEditMenuShowing)
            finishTitleEdit(true);
        break;
    case QEvent::MouseButtonPress:
        if (watched == this)
            finishTitleEdit(true);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QSize PatternEditToolbar::minimumSizeHint() const
{
    // A default QSize is -1 by -1, so until the constructor has measured the layout the base class
    // answers.
    if (m_minSize.width() >= 0 && m_minSize.height() >= 0)
        return m_minSize;
    return QWidget::minimumSizeHint();
}

// ---- note languages ------------------------------------------------------------------

void PatternEditToolbar::setLangBtn(const QList<LanguageNS::Language> &langs)
{
    // An empty list puts the button in default mode, showing the track's language and reporting
    // isNoteLang as false. One language shows its own label, two or more show "...". The test
    // counts entries, so callers should pass each language once: the same one twice would also
    // show "...".
    m_noteLangs = langs;
    if (langs.isEmpty()) {
        ui->noteLangWid->setCurrLangsList({m_defaultLanguage}, false);
        ui->noteLangWid->setLangLabel(getLanguageIndicatorStr(m_defaultLanguage));
        return;
    }
    ui->noteLangWid->setCurrLangsList(langs, true);
    ui->noteLangWid->setLangLabel(
        langs.size() == 1 ? getLanguageIndicatorStr(langs.first()) : QStringLiteral("..."));
}

// The value is always stored, but it reaches the button only while that shows the default. If it
// shows note languages, the new default appears with the next empty setLangBtn.
void PatternEditToolbar::setDefaultNoteLanguage(LanguageNS::Language lang)
{
    m_defaultLanguage = lang;
    if (ui->noteLangWid->isNoteLang())
        return;
    ui->noteLangWid->setCurrLangsList({lang}, false);
    ui->noteLangWid->setLangLabel(getLanguageIndicatorStr(lang));
}

void PatternEditToolbar::updateUnSupportLanguages()
{
    const Project *project = Project::instance();
    std::shared_ptr<SingTrack> track;
    if (project && m_trackIndex != -1)
        track = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(m_trackIndex));
    // Without a singing track, or with a router id of -1, there is no singer to ask, so no
    // language is disabled.
    if (!track || track->singer().routerId() == -1) {
        ui->noteLangWid->setDisabledLangsList({});
        return;
    }
    const QSet<LanguageNS::Language> supported = track->singer().supportLanguages();
    QList<LanguageNS::Language> disabled;
    // Walks the whole enum and keeps what the singer lacks, so a language added to the enum is
    // covered without a change here. If the enum had INVALID, A, B and C and the singer supported
    // A and B, the list would be just C.
    const QMetaEnum languages = QMetaEnum::fromType<LanguageNS::Language>();
    for (int i = 0; i < languages.keyCount(); ++i) {
        const auto lang = static_cast<LanguageNS::Language>(languages.value(i));
        if (lang != LanguageNS::Language::INVALID && !supported.contains(lang))
            disabled << lang;
    }
    ui->noteLangWid->setDisabledLangsList(disabled);
}

// Splits on the flag that the button returned: a choice for notes is passed to the edit state, and
// a choice of default goes to the track as an undo command.
void PatternEditToolbar::handleLangBtnsClicked(LanguageNS::Language lang, bool isNoteLang)
{
    if (lang == LanguageNS::Language::INVALID)
        return;
    if (isNoteLang) {
        if (SingPatternEditState *state = SingPatternEditState::aliveObject())
            emit state->changeNoteLangAsked(lang);
        return;
    }
    const Project *project = Project::instance();
    if (!project || m_trackIndex == -1)
        return;
    auto track = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(m_trackIndex));
    if (!track)
        return;
    TrackViewState *state = TrackViewState::aliveObject();
    if (!state) {
        QOV_LOG_WARN << "err: nullptr. Failed to get TRACKPTR.";
        return;
    }
    // The command gets the old language as well, so that it can be undone. Neither the button nor
    // m_defaultLanguage changes here; that takes a call to setDefaultNoteLanguage or one of the
    // other setters.
    RIRUndoStack::instance()->push(
        new TrackLanguageCommand(state, track, track->defaultLanguage(), lang));
}

// ---- grid ----------------------------------------------------------------------------

void PatternEditToolbar::setSegmentPerBeatValueLabel(int value)
{
    QString text;
    using Grid = RIRTimelineScaleXAxisCalculator;
    // The named constants are special grid modes and show as words. Any other value shows as its
    // number, so 4 reads "4".
    switch (value) {
    case Grid::kAutoTightCells:
        text = tr("紧密");
        break;
    case Grid::kAutoLooseCells:
        text = tr("疏松");
        break;
    case Grid::kAutoStandardCells:
        text = tr("标准");
        break;
    case Grid::kNoQuantizeCells:
        text = tr("Off");
        break;
    default:
        text = QString::number(value);
        break;
    }
    ui->spbWidget->setSegmentPerBeatValue(text);
}

void PatternEditToolbar::handleSegmentPerBeatWidgetClicked()
{
    // The menu gets two callbacks, one to read the project's current grid value, with 0 when no
    // project is open, and one to apply the chosen value.
    TimelineGlobalState *global = TimelineGlobalState::instance();
    QMenu *menu = global ? global->createCellControlMenu(
                      [] {
                          const Project *project = Project::instance();
                          return project ? project->pianoCells() : 0;
                      },
                      // The menu may outlive the toolbar.
                      [self = QPointer<PatternEditToolbar>(this)](int value) {
                          if (self)
                              self->setSegmentPerBeatValueLabel(value);
                          Project *project = Project::instance();
                          // Choosing the value already in use stops here, so the project is not
                          // marked as changed for nothing.
                          if (!project || project->pianoCells() == value)
                              return;
                          project->setPianoCells(value);
                          // Stored with the project but no undo step.
                          RIRUndoStack::instance()->makeExtraDirty();
                      },
                      &TimelineGlobalState::pianoCellChanged, nullptr)
                         : nullptr;
    if (!menu) {
        QOV_LOG_INFO << "create SegmentPerBeatMenu Failed. NULLPTR.";
        // Otherwise the control stays open and ignores every later click.
        ui->spbWidget->setSegmentPerBeatChecked(false);
        return;
    }
    if (auto *common = qobject_cast<CommonMenu *>(menu))
        common->setNoReplayForWidget(ui->spbWidget);
    // Releases the control's checked look however the menu closes, with or without a choice.
    connect(menu, &QMenu::aboutToHide, this,
        [this] { ui->spbWidget->setSegmentPerBeatChecked(false); });
    // A menu that has not been shown yet has no real size, so the position is worked out from its
    // size hint.
    menu->popup(CommonMenu::popupPosBelowOrAbove(ui->spbWidget, menu->sizeHint()));
}

// ---- fold and maximise ---------------------------------------------------------------

void PatternEditToolbar::handleFoldWidClicked()
{
    // Folding or unfolding by hand also leaves the maximised state.
    if (m_isMaximized) {
        m_isMaximized = false;
        ui->maximumWidget->setMaxWidChecked(false);
    }
    // The argument is the wanted visibility, which equals the old m_isFolded: a folded piano
    // (true) asks to become visible (true). It must therefore be sent before the flag flips. The
    // fold control is expected to have changed its own flag already, since it is not set here.
    emit pianoVisibleAskToChange(m_isFolded, QStringLiteral("hand"));
    m_isFolded = !m_isFolded;
    handlePianoFold();
    emit pianoVisibleChanged();
}

// Imitates a click: the control's flag is flipped by hand first, because handleFoldWidClicked
// leaves that to the caller.
void PatternEditToolbar::dealTabKey()
{
    ui->foldWidget->setFold(!ui->foldWidget->isFold());
    handleFoldWidClicked();
}

// Does nothing if the piano is already open, so it can be called repeatedly; collapsePiano mirrors
// this for the folded state.
void PatternEditToolbar::expandPiano()
{
    if (m_isFolded)
        dealTabKey();
}

void PatternEditToolbar::collapsePiano()
{
    if (!m_isFolded)
        dealTabKey();
}

void PatternEditToolbar::handleMaxWidClicked(bool currentChecked)
{
    // Maximising always unfolds, even from a folded piano, and uses showMaxFlag in place of
    // pianoVisibleAskToChange.
    if (currentChecked) {
        ui->foldWidget->setFold(true);
        m_isFolded = false;
        m_isMaximized = true;
        emit showMaxFlag();
        emit pianoVisibleChanged();
        handlePianoFold();
        return;
    }
    // Leaving the maximised state keeps m_isFolded as it is and asks for the matching visibility
    // again. After a plain maximise the flag is false, so the request is true and the piano stays
    // open.
    m_isMaximized = false;
    emit pianoVisibleAskToChange(!m_isFolded, QStringLiteral("hand"));
    ui->foldWidget->setFold(!m_isFolded);
    handlePianoFold();
    emit pianoVisibleChanged();
}

// Takes over a fold state decided by the caller. It emits pianoVisibleChanged but not
// pianoVisibleAskToChange, so nobody is asked to fold again, and an unchanged state ends before
// any signal.
void PatternEditToolbar::setToolsHide(bool hide)
{
    if (hide == m_isFolded)
        return;
    m_isFolded = hide;
    ui->foldWidget->setFold(!hide);
    handlePianoFold();
    emit pianoVisibleChanged();
}

// Works in both directions, setting or clearing the maximised state as isMax says. It touches
// neither the fold state nor any signal of this class, and the control is written only if it
// differs.
void PatternEditToolbar::cancelMaxStatus(bool isMax)
{
    m_isMaximized = isMax;
    if (ui->maximumWidget->isMaxWidChecked() != isMax)
        ui->maximumWidget->setMaxWidChecked(isMax);
}

// Derives visibility from the stored indexes, the track type and m_isFolded, so it has to run
// after any of them changes. With no pattern, both title and tools are hidden. A singing track
// shows the title always and the tools only when unfolded; an audio track shows just the title.
void PatternEditToolbar::handlePianoFold()
{
    const auto setTools = [this](bool visible) {
        ui->spbWidget->setVisible(visible);
        ui->btnsWidget->setVisible(visible);
        ui->noteLangFrame->setVisible(visible);
    };
    if (m_trackIndex == -1 || m_patternIndex == -1) {
        ui->patternTitleWidget->hide();
        setTools(false);
    } else if (m_trackType == TrackTypeNS::Sing) {
        ui->patternTitleWidget->show();
        setTools(!m_isFolded);
    } else if (m_trackType == TrackTypeNS::Audio) {
        ui->patternTitleWidget->show();
        setTools(false);
    } else {
        // For other track types the tools keep whatever visibility they had before.
        ui->patternTitleWidget->show();
    }
    // Both controls stay visible in every case, so a folded piano can be opened again from here.
    ui->maximumWidget->show();
    ui->foldWidget->show();
    update();
}

// ---- keys ----------------------------------------------------------------------------

// Keys the title edit leaves to its parents (Up, Down) belong to the typing: the roll would
// move the selected notes with them.
void PatternEditToolbar::keyPressEvent(QKeyEvent *event)
{
    SingPatternEditState *state = SingPatternEditState::aliveObjectIfAny();
    if (state && !m_editingTitle)
        emit state->pianoToolBarKeyPressed(
            QKeyCombination(event->modifiers(), Qt::Key(event->key())));
    // The base handler leaves the event ignored, so the key also travels on to the parent widget
    // after it was forwarded.
    QWidget::keyPressEvent(event);
}

// The edit flag is tested separately for press and release, so one can be forwarded without the
// other when a title edit begins or ends in between.
void PatternEditToolbar::keyReleaseEvent(QKeyEvent *event)
{
    SingPatternEditState *state = SingPatternEditState::aliveObjectIfAny();
    if (state && !m_editingTitle)
        emit state->pianoToolBarKeyReleased(
            QKeyCombination(event->modifiers(), Qt::Key(event->key())));
    QWidget::keyReleaseEvent(event);
}
