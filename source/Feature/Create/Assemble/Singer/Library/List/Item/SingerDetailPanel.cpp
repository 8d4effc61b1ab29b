/*
 * Builds the whole panel in its constructor as one column: the hint, the languages and the route's
 * name, with dividers between them. The language rows go into a nested layout, so addLanguageItem
 * can append in the middle of the column when everything below is already in place. The adjustSize
 * defined here hides QWidget's, which is not virtual, and fits the height to the wrapped texts at
 * the fixed width. paintEvent then draws the rounded body onto a transparent window. Whoever adds
 * a row later calls adjustSize again to fit it.
 */
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerDetailPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/Singer.h"

namespace {

const QString kTitleStyle = QStringLiteral("color: rgb(255, 255, 255);\nfont-size: 13px;");
const QString kBadgeStyle
    = QStringLiteral("font-weight: 400;font-size: 9px;line-height: 11px;border-radius: 2px;"
                     "background-color: rgba(0, 0, 0, 153);color: rgba(255, 255, 255, 204);"
                     "qproperty-alignment: 'AlignCenter'");
const QString kLanguageNameStyle = QStringLiteral(
    "font-weight: 400;font-size: 11px;line-height: 13px;color: rgba(255, 255, 255, 127);"
    "qproperty-alignment: 'AlignLeft | AlignVCenter'");

QLabel *makeLabel(
    const QString &objectName, const QString &text, const QString &styleSheet, QWidget *parent)
{
    // The parent owns the label, but the caller still has to put it into a layout.
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(styleSheet);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

QWidget *makeDivider(const QString &objectName, QWidget *parent)
{
    auto *divider = new QWidget(parent);
    divider->setObjectName(objectName);
    divider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An empty widget has no size hint, so under the Fixed policy this minimum is what gives the
    // line its height.
    divider->setMinimumHeight(1);
    divider->setStyleSheet(QStringLiteral("background-color: rgb(52, 55, 64);"));
    // A plain widget paints its style-sheet background only when asked to.
    divider->setAttribute(Qt::WA_StyledBackground);
    return divider;
}

} // namespace

SingerDetailPanel::SingerDetailPanel(const std::shared_ptr<Singer> &singer, QWidget *parent)
    : QWidget(parent)
{
    // Qt::ToolTip makes the panel a window of its own although it has a parent, so it is not
    // clipped to the item, while the parent still deletes it.
    setWindowFlags(windowFlags() | Qt::ToolTip | Qt::FramelessWindowHint);
    // Keeps the corners outside the rounded body of paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);

    setObjectName(QStringLiteral("SingerDetailPanel"));
    resize(kWidth, kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFixedWidth(kWidth);
    // The id selector keeps this rule from cascading into the labels and dividers.
    setStyleSheet(
        QStringLiteral("#SingerDetailPanel {\nbackground-color: rgba(26, 27, 31, 0);\n}"));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(8);
    layout->setContentsMargins(10, 10, 10, 10);

    QLabel *hint = makeLabel(QStringLiteral("hint"), tr("拖拽歌手到轨道头以加载此歌手"),
        QStringLiteral("color: rgba(255, 255, 255, 76);\nfont-size: 13px;"), this);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    QWidget *divider1 = makeDivider(QStringLiteral("divider1"), this);
    divider1->setBaseSize(0, 1);
    layout->addWidget(divider1);

    QLabel *supported
        = makeLabel(QStringLiteral("supportedLanguage"), tr("可支持的语言"), kTitleStyle, this);
    supported->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(supported);

    m_languages = new QVBoxLayout;
    m_languages->setObjectName(QStringLiteral("languages"));
    m_languages->setSpacing(8);
    layout->addLayout(m_languages);

    layout->addWidget(makeDivider(QStringLiteral("divider2"), this));
    layout->addWidget(makeLabel(QStringLiteral("aiModel"), tr("AI 模型"), kTitleStyle, this));

    QLabel *modelName = makeLabel(QStringLiteral("modelName"), QString(),
        QStringLiteral("color: rgba(255, 255, 255, 127);\nfont-size: 11px;"), this);
    layout->addWidget(modelName);

    // A null singer leaves the titles in place, with no language rows and an empty model name.
    if (singer) {
        // Both the model name and the languages are taken from the default route, so the two parts
        // of the panel describe the same one.
        const Router router = singer->defaultRouter();
        modelName->setText(router.name);
        // The native language always comes first, even when the route does not list it.
        const LanguageNS::Language native = singer->language();
        QList<LanguageNS::Language> languages = singer->supportedLanguages(router);
        // Taken out before it is put in front, so it gets one row and not two: with native A, the
        // list B, A, C becomes A, B, C, and so does B, C.
        languages.removeOne(native);
        languages.prepend(native);
        for (const LanguageNS::Language language : languages)
            addLanguageItem(language, language == native);
    }
    // The style sheets set the fonts: polished now, the height is right before the first
    // show, which places the panel by it.
    ensurePolished();
    adjustSize();
}

void SingerDetailPanel::addLanguageItem(LanguageNS::Language language, bool native)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    auto *badge = new QLabel(getLanguageIndicatorStr(language), this);
    badge->setStyleSheet(kBadgeStyle);
    badge->setMargin(1);
    badge->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(badge);

    const QString fullName = getLanguageFullName(language);
    auto *name = new QLabel(
        QLatin1Char('#') + (native ? tr("%1（原生语言）").arg(fullName) : fullName), this);
    name->setStyleSheet(kLanguageNameStyle);
    // The panel has a fixed width; a long name (the native one above all) wraps in it.
    name->setWordWrap(true);
    name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(name);

    // The row had no parent until now; the languages layout takes it over, while its two labels
    // have belonged to the panel from the start.
    m_languages->addLayout(row);
}

void SingerDetailPanel::adjustSize()
{
    QLayout *l = layout();
    // Wrapped labels make the height depend on the width, so it is asked for at exactly kWidth:
    // texts that need 210 pixels there give a panel of 160 by 210.
    if (l && l->hasHeightForWidth())
        resize(kWidth, l->totalHeightForWidth(kWidth));
    else
        QWidget::adjustSize();
}

void SingerDetailPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(26, 27, 31));
    // The half-pixel inset puts the 1-pixel border on whole pixels and inside the window: at width
    // 160 the rectangle runs from 0.5 to 159.5 and its stroke covers 0 to 160.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 4, 4);
}
