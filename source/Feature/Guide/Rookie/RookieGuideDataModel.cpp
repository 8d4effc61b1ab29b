/*
 * Assembles the texts and movies of the guide once, in the constructor, and afterwards just hands
 * them out by index. The texts sit in a static table as translation keys and are looked up while
 * init runs, so a later language change does not reach an existing model. The last step differs:
 * its description is put together from a community link found in the about-us data, with a text
 * without a link as the fallback. Records and movies share the same zero-based index.
 */
#include "Feature/Guide/Rookie/RookieGuideDataModel.h"

#include <QMovie>
#include <QUrl>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsTextLangDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsTextLangGroupDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

namespace {

// A null description marks the step whose text is built at run time by communityDescription.
struct StepText
{
    const char *title;
    const char *description;
};

// The macro just marks the strings for extraction; the lookup happens in translated(). Its context
// must stay equal to the class name, or tr() would not find the entries. The order matters too, as
// the position in this table picks the movie file.
const StepText kSteps[] = {
    {QT_TRANSLATE_NOOP("RookieGuideDataModel", "按下空格，渲染并播放！"),
        QT_TRANSLATE_NOOP("RookieGuideDataModel",
            "在走带网格的起始位置上点击设定播放位置；\n在窗口顶部 点击播放按钮 或 按下空格 "
            "即可播放试听。在正式播放前，需要短暂的等待，让AI对当前需要演唱的内容进行渲染。")},
    {QT_TRANSLATE_NOOP("RookieGuideDataModel", "双击音符编辑歌词"),
        QT_TRANSLATE_NOOP("RookieGuideDataModel",
            "为最后一句旋律补上歌词吧！\n双击任意音符即可编辑歌词，您可以连续输入一长串歌词，"
            "按下回车后，歌词将会逐个填充到后续的音符上。")},
    {QT_TRANSLATE_NOOP("RookieGuideDataModel", "在走带上双击，创建新的片段"),
        QT_TRANSLATE_NOOP("RookieGuideDataModel",
            "在歌手轨道对应的空白网格区域双击，可以创建一个4小节长度的演唱片段。"
            "在片段标题上拖拽可以移动位置，在标题的左右边界拖拽可以调整片段的长度。")},
    {QT_TRANSLATE_NOOP("RookieGuideDataModel", "使用音符画笔，拖拽创建音符"),
        QT_TRANSLATE_NOOP("RookieGuideDataModel",
            "在钢琴窗顶部的工具栏中选用第二个“音符画笔”工具后，在下方空白网格上拖拽即可创建音符"
            "。")},
    {QT_TRANSLATE_NOOP("RookieGuideDataModel", "导出音频"),
        QT_TRANSLATE_NOOP("RookieGuideDataModel",
            "点击顶部最右侧的按钮打开导出窗口。在窗口内您可以设定要导出的轨道、时长范围、音频格式"
            "。")},
    {QT_TRANSLATE_NOOP("RookieGuideDataModel", "遇到问题？"), nullptr},
};

constexpr qsizetype kStepCount = qsizetype(std::size(kSteps));

// Translations must keep %1 inside the double quotes of the href, since communityDescription puts
// the escaped link there.
const char kCommunityWithLink[] = QT_TRANSLATE_NOOP("RookieGuideDataModel",
    "<div>如果您在使用过程中遇到任何问题与困难，请点击[帮助]菜单并选择[问题反馈]，"
    "向我们分享更多信息。<br/>同时欢迎您加入我们的官方<a href=\"%1\" style='color: "
    "#9087F6;'>Discord</a>，与我们一同交流！</div>");
const char kCommunityWithoutLink[] = QT_TRANSLATE_NOOP("RookieGuideDataModel",
    "<div>如果您在使用过程中遇到任何问题与困难，请点击[帮助]菜单并选择[问题反馈]，"
    "向我们分享更多信息。<br/>同时欢迎您加入我们的官方Discord，与我们一同交流！</div>");

// Gives the free code in this file the class's translation context. The argument must be one of
// the marked literals, as other text has no entry and comes back unchanged.
QString translated(const char *text)
{
    return RookieGuideDataModel::tr(text);
}

} // namespace

RookieGuideDataModel::RookieGuideDataModel(QObject *parent)
    : QObject(parent)
{
    init();
}

RookieGuideDataModel::~RookieGuideDataModel() = default;

qsizetype RookieGuideDataModel::count() const
{
    return m_data.size();
}

// Returns a copy, so the caller's record does not depend on the model's lifetime. The range is
// tested again after the assertion, so a bad index still yields an empty record where assertions
// do not stop the program.
RookieGuidePageData RookieGuideDataModel::getData(qsizetype index) const
{
    A_ASSERT(index >= 0 && index < count());
    if (index < 0 || index >= count())
        return {};
    return m_data.at(index);
}

QMovie *RookieGuideDataModel::getMovie(qsizetype index) const
{
    A_ASSERT(m_movies.contains(index));
    return m_movies.value(index, nullptr);
}

// Falls back to Chinese, and so to "zh", when the settings plugin or its general group is not
// there.
QString RookieGuideDataModel::getResLangIndicator()
{
    auto language = InterfaceLanguageNS::InterfaceLanguage::Chinese;
    if (SettingsPlugin *settings = SettingsPlugin::instance()) {
        if (SettingsGeneralDataGroup *general = settings->general())
            language = general->interfaceLanguage();
    }
    return getResLangIndicator(language);
}

// The results are folder names inside resource paths and not standard language codes, hence "jp".
// A language without a case of its own gets the English pictures.
QString RookieGuideDataModel::getResLangIndicator(InterfaceLanguageNS::InterfaceLanguage language)
{
    switch (language) {
    case InterfaceLanguageNS::InterfaceLanguage::Chinese:
        return QStringLiteral("zh");
    case InterfaceLanguageNS::InterfaceLanguage::Japanese:
        return QStringLiteral("jp");
    default:
        return QStringLiteral("en");
    }
}

// Searches in two stages, first the language entry and then the item within it, and checks the
// address last. A failure at any stage gives an empty string, which communityDescription turns
// into the text without a link.
QString RookieGuideDataModel::communityLink(const CSAboutUsDataModel *aboutUs)
{
    static const QList<CSAboutUsTextLangDataModel *> kNoTexts;
    static const QList<CSAboutUsTextLangGroupDataModel *> kNoGroup;
    const QList<CSAboutUsTextLangDataModel *> *texts
        = aboutUs && aboutUs->text() ? aboutUs->text() : &kNoTexts;
    // The community lives in the English entry whatever the interface language.
    const auto dataIt
        = std::find_if(texts->cbegin(), texts->cend(), [](const CSAboutUsTextLangDataModel *text) {
              return text && text->language() == QLatin1String("en");
          });
    A_ASSERT(dataIt != texts->cend());
    if (dataIt == texts->cend())
        return {};
    const QList<CSAboutUsTextLangGroupDataModel *> *group
        = (*dataIt)->group() ? (*dataIt)->group() : &kNoGroup;
    const auto linkIt = std::find_if(
        group->cbegin(), group->cend(), [](const CSAboutUsTextLangGroupDataModel *item) {
            return item && item->type() == QLatin1String("Discord");
        });
    A_ASSERT(linkIt != group->cend());
    if (linkIt == group->cend())
        return {};

    const QString link = (*linkIt)->obj();
    // The link ends up in a label the user clicks: only a web page over https may sit there.
    const QUrl url(link, QUrl::StrictMode);
    // The host test is needed besides the scheme, because an address can parse and name https yet
    // have no host.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        QOV_LOG_WARN << "community link is not an https address; shown without a link";
        return {};
    }
    return link;
}

// Escaping comes before insertion, so an "&" in the link arrives as "&amp;" and a double quote
// cannot close the href. There is a single arg() call, so percent sequences within the link are
// not taken for placeholders.
QString RookieGuideDataModel::communityDescription(const QString &link)
{
    if (link.isEmpty())
        return translated(kCommunityWithoutLink);
    // The href is double-quoted: Qt's rich text decodes entities only there, and a single
    // quote, which toHtmlEscaped keeps, cannot end it.
    return translated(kCommunityWithLink).arg(link.toHtmlEscaped());
}

void RookieGuideDataModel::init()
{
    // The folder follows the interface language setting, while the texts come from the installed
    // translators through tr().
    const QString folder = getResLangIndicator();
    const CSAboutUsDataModel *aboutUs = nullptr;
    if (ClientSetUpPlugin *setUp = ClientSetUpPlugin::instance()) {
        // Any missing part of this chain leaves aboutUs null, which communityLink accepts.
        if (ClientSetUpDataModel *data = setUp->dataModel())
            aboutUs = data->aboutUs();
    }

    for (qsizetype index = 0; index < kStepCount; ++index) {
        const StepText &step = kSteps[index];
        RookieGuidePageData data;
        data.title = translated(step.title);
        // The link is looked up just for the step without a fixed text.
        data.description = step.description ? translated(step.description)
                                            : communityDescription(communityLink(aboutUs));
        // File numbers start at 1: index 0 with folder "zh" gives zh/page_1.webp, index 5 gives
        // zh/page_6.webp.
        data.moviePath = QStringLiteral(":/res/Feature/Guide/Rookie/%1/page_%2.webp")
                             .arg(folder)
                             .arg(index + 1);
        m_data.append(data);
    }
    for (qsizetype index = 0; index < m_data.size(); ++index)
        m_movies.insert(index, m_data.at(index).constructMovie(this));
}
