/*
 * Builds a frameless menu with a title and one row per language, and works out its size from both.
 * The constructor sets up the frame and then has initMenu fill it from the Language enum's meta
 * data, so the rows follow the enum without a list kept here. A click on a row passes its language
 * on through langSelected. Ticks and disabled marks are laid on afterwards by matching languages
 * against items(), which reads the rows back from the layout.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangMenuWidget.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMetaEnum>
#include <QVBoxLayout>

#include <algorithm>

#include "Component/Project/LanguageStr.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangMenuItemWidget.h"

struct ToolBarNoteLangMenuWidget::Ui
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *tbnlmMainWidget = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QWidget *topWidget = nullptr;
    QWidget *titleWidget = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *titleLabel = nullptr;
    QFrame *itemFrame = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QWidget *bottomWidget = nullptr;
};

namespace {

// Must equal the fixed height of ToolBarNoteLangMenuItemWidget, or sizeHint comes out too tall or
// too short.
constexpr int kRowHeight = 34;
// Title text box and the room around it that the menu needs besides.
constexpr int kTitleBoxWidth = 140;
constexpr int kTitleBoxHeight = 35;
constexpr int kTitleExtraWidth = 63;

const char *const kStyle =
    "#tbnlmMainWidget{background-color: #1A1B1F;}"
    "#titleLabel{font-weight: 400; font-size: 11px; line-height: 13px; color: #80FFFFFF;}";

} // namespace

ToolBarNoteLangMenuWidget::ToolBarNoteLangMenuWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    setObjectName(QStringLiteral("ToolBarNoteLangMenuWidget"));
    setWindowTitle(QString());
    resize(195, 123);

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->tbnlmMainWidget = new QWidget(this);
    ui->tbnlmMainWidget->setObjectName(QStringLiteral("tbnlmMainWidget"));
    ui->tbnlmMainWidget->setAttribute(Qt::WA_StyledBackground);
    ui->verticalLayout->addWidget(ui->tbnlmMainWidget);

    ui->verticalLayout_4 = new QVBoxLayout(ui->tbnlmMainWidget);
    ui->verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    ui->verticalLayout_4->setSpacing(0);
    ui->verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    ui->topWidget = new QWidget(ui->tbnlmMainWidget);
    ui->topWidget->setObjectName(QStringLiteral("topWidget"));
    ui->topWidget->setFixedHeight(4);
    ui->verticalLayout_4->addWidget(ui->topWidget);

    ui->titleWidget = new QWidget(ui->tbnlmMainWidget);
    ui->titleWidget->setObjectName(QStringLiteral("titleWidget"));
    // sizeHint reads this minimum back, so a change here carries over to the menu's height.
    ui->titleWidget->setMinimumHeight(34);
    ui->verticalLayout_2 = new QVBoxLayout(ui->titleWidget);
    ui->verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui->verticalLayout_2->setSpacing(0);
    // Lines the title up with the row texts, which start at 4 margin + 20 tick frame + 4 spacing =
    // 28.
    ui->verticalLayout_2->setContentsMargins(28, 0, 0, 0);
    ui->titleLabel = new QLabel(tr("选语言"), ui->titleWidget);
    ui->titleLabel->setObjectName(QStringLiteral("titleLabel"));
    ui->titleLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    // The menu is as wide as the title wrapped in its box (sizeHint): the label wraps alike.
    ui->titleLabel->setWordWrap(true);
    ui->verticalLayout_2->addWidget(ui->titleLabel);
    ui->verticalLayout_4->addWidget(ui->titleWidget);

    ui->itemFrame = new QFrame(ui->tbnlmMainWidget);
    ui->itemFrame->setObjectName(QStringLiteral("itemFrame"));
    ui->itemFrame->setFrameShape(QFrame::NoFrame);
    ui->itemFrame->setFrameShadow(QFrame::Plain);
    ui->verticalLayout_3 = new QVBoxLayout(ui->itemFrame);
    ui->verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    ui->verticalLayout_3->setSpacing(0);
    ui->verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    ui->verticalLayout_4->addWidget(ui->itemFrame);

    ui->bottomWidget = new QWidget(ui->tbnlmMainWidget);
    ui->bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    ui->bottomWidget->setFixedHeight(4);
    ui->verticalLayout_4->addWidget(ui->bottomWidget);

    setStyleSheet(QString::fromLatin1(kStyle));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Comes last because it fills itemFrame's layout, which has to exist by then.
    initMenu();
}

ToolBarNoteLangMenuWidget::~ToolBarNoteLangMenuWidget() = default;

void ToolBarNoteLangMenuWidget::initMenu()
{
    auto *layout = qobject_cast<QVBoxLayout *>(ui->itemFrame->layout());
    // Rows are built once; a second call must not list the languages twice.
    if (!layout || layout->count() > 0)
        return;
    const QMetaEnum langEnum = QMetaEnum::fromType<LanguageNS::Language>();
    for (int i = 0; i < langEnum.keyCount(); ++i) {
        const auto lang = static_cast<LanguageNS::Language>(langEnum.value(i));
        // INVALID gets no row; the other keys become rows in the enum's order.
        if (lang == LanguageNS::Language::INVALID)
            continue;
        // Made without a parent: addWidget below hands it to itemFrame, which then deletes it.
        auto *item = new ToolBarNoteLangMenuItemWidget();
        item->setItemLang(lang);
        // The two-argument arg() fills both places in one pass, so a percent sign in the first
        // text cannot be taken for a marker.
        item->setItemText(QStringLiteral("%1(%2)")
                              .arg(getLanguageIndicatorStr(lang), getLanguageFullName(lang)));
        connect(item, &ToolBarNoteLangMenuItemWidget::itemChecked,
                this, &ToolBarNoteLangMenuWidget::langSelected);
        layout->addWidget(item, 1);
    }
}

// Returns the rows from top to bottom. A layout entry that is not such a row, a spacer for
// instance, is left out, since qobject_cast yields null for it.
QList<ToolBarNoteLangMenuItemWidget *> ToolBarNoteLangMenuWidget::items() const
{
    QList<ToolBarNoteLangMenuItemWidget *> result;
    const QLayout *layout = ui->itemFrame->layout();
    if (!layout)
        return result;
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *item = qobject_cast<ToolBarNoteLangMenuItemWidget *>(layout->itemAt(i)->widget()))
            result.append(item);
    }
    return result;
}

// Adds ticks and takes none away: languages missing from the list keep the tick they had, and an
// empty list changes nothing.
void ToolBarNoteLangMenuWidget::setCurrentLangs(const QList<LanguageNS::Language> &langs)
{
    for (ToolBarNoteLangMenuItemWidget *item : items()) {
        if (langs.contains(item->getItemLang()))
            item->setItemChecked();
    }
}

// Also additive. A row named both here and in setCurrentLangs shows the grey tick, whichever call
// comes first.
void ToolBarNoteLangMenuWidget::setDisabledLangs(const QList<LanguageNS::Language> &langs)
{
    for (ToolBarNoteLangMenuItemWidget *item : items()) {
        if (langs.contains(item->getItemLang()))
            item->setItemDisabled();
    }
}

// sizeHint measures this text on every call, so set the title before sizing the menu from it.
void ToolBarNoteLangMenuWidget::setTitleLabelText(const QString &text)
{
    ui->titleLabel->setText(text);
}

QString ToolBarNoteLangMenuWidget::titleLabelText() const
{
    return ui->titleLabel->text();
}

QSize ToolBarNoteLangMenuWidget::sizeHint() const
{
    // The style sheet sets the title's font; measure in that font, not the default one.
    ui->titleLabel->ensurePolished();
    const QFontMetrics metrics(ui->titleLabel->font());
    const QRect titleRect = metrics.boundingRect(QRect(0, 0, kTitleBoxWidth, kTitleBoxHeight),
                                                 Qt::TextWordWrap, ui->titleLabel->text());
    const QLayout *layout = ui->itemFrame->layout();
    const int rows = layout ? layout->count() : 0;
    // A title 13 high needs 13 + 8 = 21, so the minimum of 34 holds; one 30 high takes 38. With a
    // 34 title and three rows the menu's height is 4 + 34 + 4 + 3 * 34 = 144.
    const int titleHeight = std::max(ui->titleWidget->minimumHeight(), titleRect.height() + 8);
    const int height
        = ui->topWidget->height() + titleHeight + ui->bottomWidget->height() + kRowHeight * rows;
    // A title measured 100 wide gives 100 + 63 = 163. The row texts are not measured, so a long
    // language name does not widen this hint.
    return {titleRect.width() + kTitleExtraWidth, height};
}
