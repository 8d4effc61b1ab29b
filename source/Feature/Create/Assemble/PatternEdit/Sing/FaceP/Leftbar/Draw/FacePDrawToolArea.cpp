/*
 * Builds a panel with a row of two mode buttons above a stack of two tool pages, and reports the
 * choice through editToolChanged. The checked buttons are the only record of mode and tool:
 * getters read them and setters click them, so a call from code takes the same path as the mouse.
 * A mode click swaps the page and carries the tool over, while a tool click toggles a button in
 * that page's exclusive group. Both paths end in emitEditToolChangeSignal, which reads the current
 * state afresh.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/Draw/FacePDrawToolArea.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>

#include "Base/Core/Assert/QOVAssert.h"

// Pointers to the widgets buildForm makes. The struct owns none of them: Qt parents delete the
// widgets and groups, so deleting a Form frees only the pointers.
struct FacePDrawToolArea::Form
{
    QFrame *mainFrame = nullptr;
    QFrame *modeFrame = nullptr;
    QPushButton *envelopModeButton = nullptr;
    QPushButton *directModeButton = nullptr;
    QButtonGroup *modeButtonGroup = nullptr;
    QStackedWidget *toolStackedWidget = nullptr;
    QWidget *envelopPage = nullptr;
    QWidget *directPage = nullptr;
    QPushButton *envelopPenButton = nullptr;
    QPushButton *envelopLineButton = nullptr;
    QPushButton *envelopEraserButton = nullptr;
    QPushButton *directPenButton = nullptr;
    QPushButton *directLineButton = nullptr;
    QPushButton *directEraserButton = nullptr;
    QPushButton *directCarbonButton = nullptr;
    QButtonGroup *envelopToolButtonGroup = nullptr;
    QButtonGroup *directToolButtonGroup = nullptr;
};

namespace {

const char *const kMainFrameStyle = "#mainFrame {\n\tbackground: #292C32;\n}";

const char *const kModeFrameStyle = "QWidget {\n        font-weight: 400;\n\tfont-size: 9px;\n}\n"
                                    "#modeFrame {\n\tbackground: #202226;\n\topacity: 0.5;\n"
                                    "\tborder: 1px solid #343740;\n}\n"
                                    "QPushButton {\n\tcolor: white;\n\tborder: none;\n"
                                    "\tbackground: transparent;\n}\n\n"
                                    "QPushButton:checked {\n\tborder: none;\n"
                                    "\tbackground: #9087F6;\n}";

// One image per button state; hover only shows while the tool is not the current one.
QString toolStackStyle()
{
    QString style = QStringLiteral(
        "#envelopPage, #directPage {\n\tbackground: #292C32;\n}\n"
        "QPushButton {\n\tborder: none;\n\tbackground: transparent;\n"
        "\tqproperty-iconSize: 24px 24px;\n}\n");
    const QString dir = QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Sing/FaceP/");
    // Each name yields three rules for its buttons on both pages. For pen the first rule is
    // "#envelopPenButton, #directPenButton" with pen_inactive.svg, and the second adds :checked to
    // both selectors and takes pen_active.svg. The envelope half of the carbon selectors matches
    // no widget.
    for (const char *tool : {"pen", "line", "eraser", "carbon"}) {
        QString stem = QString::fromLatin1(tool);
        const QString capital = stem.at(0).toUpper() + stem.mid(1);
        const QString selectors = QStringLiteral("#envelop%1Button%2, #direct%1Button%2");
        const auto rule = [&](const QString &pseudo, const QString &state) {
            style += selectors.arg(capital, pseudo)
                + QStringLiteral(" {\n\timage: url(%1%2_%3.svg);\n}\n").arg(dir, stem, state);
        };
        rule(QString(), QStringLiteral("inactive"));
        rule(QStringLiteral(":checked"), QStringLiteral("active"));
        rule(QStringLiteral(":hover:!checked"), QStringLiteral("hover"));
    }
    return style;
}

// The name has to be envelop or direct, then the capitalised tool, then Button, because
// toolStackStyle picks the images by object name. Checkable is needed for the exclusive groups to
// track a current tool.
QPushButton *makeToolButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumSize(24, 24);
    button->setCheckable(true);
    button->setFlat(true);
    return button;
}

// A 1 x 8 line (vertical) or 8 x 1 line (horizontal), centred in its grid cell.
QLayout *makeSeparator(QWidget *parent, bool vertical)
{
    auto *line = new QFrame(parent);
    line->setStyleSheet(QStringLiteral("background-color:#343740;"));
    line->setFixedSize(vertical ? QSize(1, 8) : QSize(8, 1));
    // The box runs across the line, so a vertical line sits in a horizontal box. The casts give
    // both branches of the conditional one pointer type.
    QBoxLayout *box = vertical ? static_cast<QBoxLayout *>(new QHBoxLayout)
                               : static_cast<QBoxLayout *>(new QVBoxLayout);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    const auto spacer = [vertical] {
        return vertical ? new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)
                        : new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    };
    box->addItem(spacer());
    box->addWidget(line, 0, vertical ? Qt::AlignVCenter : Qt::AlignHCenter);
    box->addItem(spacer());
    return box;
}

// Buttons go in rows 0 and 2, separators in row 1. The spare height is split between row 0 and row
// 3, which both pages leave empty.
QGridLayout *makePageGrid(QWidget *page, const char *name)
{
    auto *grid = new QGridLayout(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setContentsMargins(9, 12, 9, 12);
    grid->setSpacing(0);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(3, 1);
    return grid;
}

} // namespace

FacePDrawToolArea::FacePDrawToolArea(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    // Comes before the connections, which need the groups it creates; the buttons it checks
    // therefore raise no editToolChanged.
    buildForm();

    // buttonClicked answers to the mouse and to click(), but not to setChecked(), so a mode change
    // from code has to use click() to swap the page.
    connect(m_form->modeButtonGroup, &QButtonGroup::buttonClicked, this,
        &FacePDrawToolArea::onModeButtonClicked);
    for (QButtonGroup *group : {m_form->envelopToolButtonGroup, m_form->directToolButtonGroup}) {
        connect(group, &QButtonGroup::buttonToggled, this,
            [this](QAbstractButton *, bool checked) { onToolButtonToggled(checked); });
    }
}

FacePDrawToolArea::~FacePDrawToolArea()
{
    delete m_form;
}

void FacePDrawToolArea::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FacePDrawToolArea"));
    resize(115, 240);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMinimumHeight(120);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);

    f.mainFrame = new QFrame(this);
    f.mainFrame->setObjectName(QStringLiteral("mainFrame"));
    f.mainFrame->setFrameShape(QFrame::NoFrame);
    f.mainFrame->setStyleSheet(QString::fromLatin1(kMainFrameStyle));
    verticalLayout->addWidget(f.mainFrame);

    auto *verticalLayout2 = new QVBoxLayout(f.mainFrame);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setContentsMargins(0, 0, 0, 0);
    verticalLayout2->setSpacing(0);

    // Mode row.
    f.modeFrame = new QFrame(f.mainFrame);
    f.modeFrame->setObjectName(QStringLiteral("modeFrame"));
    f.modeFrame->setFixedHeight(24);
    f.modeFrame->setFrameShape(QFrame::NoFrame);
    f.modeFrame->setStyleSheet(QString::fromLatin1(kModeFrameStyle));
    auto *horizontalLayout = new QHBoxLayout(f.modeFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->setSpacing(0);
    f.envelopModeButton = new QPushButton(tr("包络"), f.modeFrame);
    f.envelopModeButton->setObjectName(QStringLiteral("envelopModeButton"));
    f.envelopModeButton->setCheckable(true);
    // The checked mode button and the shown page must agree from the start, because
    // onModeButtonClicked compares the two; envelopPage is index 0 of the stack.
    f.envelopModeButton->setChecked(true);
    f.directModeButton = new QPushButton(tr("实参"), f.modeFrame);
    f.directModeButton->setObjectName(QStringLiteral("directModeButton"));
    f.directModeButton->setCheckable(true);
    for (QPushButton *button : {f.envelopModeButton, f.directModeButton}) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        horizontalLayout->addWidget(button);
    }
    // Exclusive, so clicking the current mode leaves it checked and exactly one of the two is on.
    // editMode relies on that by testing a single button.
    f.modeButtonGroup = new QButtonGroup(this);
    f.modeButtonGroup->setObjectName(QStringLiteral("modeButtonGroup"));
    f.modeButtonGroup->setExclusive(true);
    f.modeButtonGroup->addButton(f.envelopModeButton);
    f.modeButtonGroup->addButton(f.directModeButton);
    verticalLayout2->addWidget(f.modeFrame);

    // Tool pages.
    f.toolStackedWidget = new QStackedWidget(f.mainFrame);
    f.toolStackedWidget->setObjectName(QStringLiteral("toolStackedWidget"));
    f.toolStackedWidget->setStyleSheet(toolStackStyle());

    // Made without a parent; adding it to the stack below gives it one.
    f.envelopPage = new QWidget;
    f.envelopPage->setObjectName(QStringLiteral("envelopPage"));
    QGridLayout *gridLayout = makePageGrid(f.envelopPage, "gridLayout");
    f.envelopPenButton = makeToolButton(f.envelopPage, "envelopPenButton");
    // Checked before it joins the group, which then adopts it as its checked button. Otherwise
    // checkedId() would be -1 until a tool is first chosen, and envelopTool would cast that to a
    // tool.
    f.envelopPenButton->setChecked(true);
    f.envelopEraserButton = makeToolButton(f.envelopPage, "envelopEraserButton");
    f.envelopLineButton = makeToolButton(f.envelopPage, "envelopLineButton");
    gridLayout->addWidget(f.envelopPenButton, 0, 0);
    gridLayout->addLayout(makeSeparator(f.envelopPage, true), 0, 1);
    gridLayout->addWidget(f.envelopEraserButton, 0, 3);
    gridLayout->addLayout(makeSeparator(f.envelopPage, false), 1, 0);
    gridLayout->addLayout(makeSeparator(f.envelopPage, false), 1, 3);
    gridLayout->addWidget(f.envelopLineButton, 2, 0);
    gridLayout->addLayout(makeSeparator(f.envelopPage, true), 2, 1);
    f.envelopToolButtonGroup = new QButtonGroup(this);
    f.envelopToolButtonGroup->setObjectName(QStringLiteral("envelopToolButtonGroup"));
    f.envelopToolButtonGroup->setExclusive(true);
    // The tool's enum value is the button id, so checkedId() casts straight back to a tool and
    // button(tool) finds the button to click.
    f.envelopToolButtonGroup->addButton(f.envelopPenButton, FaceP::PT_Pen);
    f.envelopToolButtonGroup->addButton(f.envelopLineButton, FaceP::PT_Line);
    f.envelopToolButtonGroup->addButton(f.envelopEraserButton, FaceP::PT_Eraser);
    f.toolStackedWidget->addWidget(f.envelopPage);

    f.directPage = new QWidget;
    f.directPage->setObjectName(QStringLiteral("directPage"));
    QGridLayout *gridLayout2 = makePageGrid(f.directPage, "gridLayout_2");
    f.directPenButton = makeToolButton(f.directPage, "directPenButton");
    f.directPenButton->setChecked(true);
    f.directEraserButton = makeToolButton(f.directPage, "directEraserButton");
    f.directLineButton = makeToolButton(f.directPage, "directLineButton");
    f.directCarbonButton = makeToolButton(f.directPage, "directCarbonButton");
    gridLayout2->addWidget(f.directPenButton, 0, 0);
    gridLayout2->addLayout(makeSeparator(f.directPage, true), 0, 1);
    gridLayout2->addWidget(f.directEraserButton, 0, 2);
    gridLayout2->addLayout(makeSeparator(f.directPage, false), 1, 0);
    gridLayout2->addLayout(makeSeparator(f.directPage, false), 1, 2);
    gridLayout2->addWidget(f.directLineButton, 2, 0);
    gridLayout2->addLayout(makeSeparator(f.directPage, true), 2, 1);
    gridLayout2->addWidget(f.directCarbonButton, 2, 2);
    f.directToolButtonGroup = new QButtonGroup(this);
    f.directToolButtonGroup->setObjectName(QStringLiteral("directToolButtonGroup"));
    f.directToolButtonGroup->setExclusive(true);
    f.directToolButtonGroup->addButton(f.directPenButton, FaceP::PT_Pen);
    f.directToolButtonGroup->addButton(f.directLineButton, FaceP::PT_Line);
    f.directToolButtonGroup->addButton(f.directEraserButton, FaceP::PT_Eraser);
    f.directToolButtonGroup->addButton(f.directCarbonButton, FaceP::PT_Carbon);
    f.toolStackedWidget->addWidget(f.directPage);
    f.toolStackedWidget->setCurrentIndex(0);
    verticalLayout2->addWidget(f.toolStackedWidget);

    verticalLayout2->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Item 2 is the spacer, after the mode row and the tool stack. It takes the surplus height,
    // which keeps both at the top.
    verticalLayout2->setStretch(2, 1);
}

FaceP::FacePEditMode FacePDrawToolArea::editMode() const
{
    return m_form->envelopModeButton->isChecked() ? FaceP::PM_Envelop : FaceP::PM_Direct;
}

// The hidden page keeps its own checked tool, so the mode decides which group answers.
FaceP::FacePEditTool FacePDrawToolArea::editTool() const
{
    return editMode() == FaceP::PM_Envelop ? envelopTool() : directTool();
}

FaceP::FacePEditTool FacePDrawToolArea::envelopTool() const
{
    return FaceP::FacePEditTool(m_form->envelopToolButtonGroup->checkedId());
}

FaceP::FacePEditTool FacePDrawToolArea::directTool() const
{
    return FaceP::FacePEditTool(m_form->directToolButtonGroup->checkedId());
}

// Clicking the tool that is already current toggles nothing, so no signal follows. A disabled
// button ignores click() as it ignores the mouse.
void FacePDrawToolArea::clickToolIn(QButtonGroup *group, FaceP::FacePEditTool tool)
{
    // Tools the group lacks (the brush in envelope mode, PT_None) are ignored.
    if (QAbstractButton *button = group->button(tool))
        button->click();
}

// Works on the envelope group whichever page is shown. In direct mode a change here still raises
// editToolChanged, but with the direct mode and its tool, since the signal reports the current
// state.
void FacePDrawToolArea::setEnvelopTool(FaceP::FacePEditTool tool)
{
    clickToolIn(m_form->envelopToolButtonGroup, tool);
}

void FacePDrawToolArea::setDirectTool(FaceP::FacePEditTool tool)
{
    clickToolIn(m_form->directToolButtonGroup, tool);
}

void FacePDrawToolArea::emitEditToolChangeSignal()
{
    emit editToolChanged(editMode(), editTool());
}

// A click on the mode already shown ends early in onModeButtonClicked, without a signal. Values
// other than the two single modes do nothing.
void FacePDrawToolArea::setEditMode(FaceP::FacePEditMode mode)
{
    if (mode == FaceP::PM_Envelop)
        m_form->envelopModeButton->click();
    else if (mode == FaceP::PM_Direct)
        m_form->directModeButton->click();
}

void FacePDrawToolArea::setSupportedEditModes(FaceP::FacePEditModes modes)
{
    using FaceP::PM_None;
    // An empty set would match none of the branches below and leave the row and page as they were.
    A_ASSERT(modes != PM_None);
    m_supportedModes = modes;
    const bool envelop = modes.testFlag(FaceP::PM_Envelop);
    const bool direct = modes.testFlag(FaceP::PM_Direct);
    // With both modes allowed, the current one stays and only the switch row returns. With one,
    // its button is clicked first, which swaps the page and signals if that mode was not current,
    // and the row is hidden.
    if (envelop && direct) {
        m_form->modeFrame->show();
    } else if (envelop) {
        m_form->envelopModeButton->click();
        m_form->modeFrame->hide();
    } else if (direct) {
        m_form->directModeButton->click();
        m_form->modeFrame->hide();
    }
}

void FacePDrawToolArea::setEditTool(FaceP::FacePEditTool tool)
{
    if (editMode() == FaceP::PM_Envelop)
        setEnvelopTool(tool);
    else
        setDirectTool(tool);
}

void FacePDrawToolArea::onModeButtonClicked(QAbstractButton *button)
{
    Form &f = *m_form;
    // The clicked button is already checked here, so editMode() gives the new mode while the stack
    // still shows the old page. That difference tells a real change from a repeated click.
    const bool showsEnvelop = f.toolStackedWidget->currentWidget() == f.envelopPage;
    if (button == f.envelopModeButton && !showsEnvelop) {
        f.toolStackedWidget->setCurrentWidget(f.envelopPage);
        // The brush has no envelope form; the pen is nearest.
        const FaceP::FacePEditTool tool = directTool();
        // The envelope group has no PT_Carbon button, so passing it on would leave that page's
        // older tool checked. Going back to direct mode then carries the pen over, not the brush.
        setEnvelopTool(tool == FaceP::PT_Carbon ? FaceP::PT_Pen : tool);
    } else if (button == f.directModeButton && showsEnvelop) {
        f.toolStackedWidget->setCurrentWidget(f.directPage);
        // If the direct page stood on another tool, this toggles its buttons and already signals.
        // Going from envelope line to direct pen sends PM_Direct with PT_Line here, and the call
        // at the end sends the same pair again.
        setDirectTool(envelopTool());
    } else {
        return;
    }
    // Needed when both pages already had the same tool: nothing toggles then, and this is the only
    // notice of the mode change.
    emitEditToolChangeSignal();
}

void FacePDrawToolArea::onToolButtonToggled(bool checked)
{
    // A change of tool toggles two buttons, the old one off and the new one on. Acting on the
    // second alone gives one signal, sent when the group already reports the new id.
    if (checked)
        emitEditToolChangeSignal();
}
