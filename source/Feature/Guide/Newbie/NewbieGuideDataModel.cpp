/*
 * Builds the intro guide's pages once and hands them out by position, so the order of the list is
 * the order in which users see them.
 */
#include "Feature/Guide/Newbie/NewbieGuideDataModel.h"

#include "Base/Core/Assert/QOVAssert.h"

namespace {

const QString kResourceFolder = QStringLiteral(":/res/Feature/Guide/Newbie/");

} // namespace

NewbieGuideDataModel::NewbieGuideDataModel(QObject *parent)
    : QObject(parent)
{
    init();
}

qsizetype NewbieGuideDataModel::count() const
{
    return m_pages.size();
}

const NewbieGuidePageData &NewbieGuideDataModel::getData(qsizetype index) const
{
    A_ASSERT(index >= 0 && index < count());
    if (index < 0 || index >= count()) {
        // The return type is a reference, so the fallback has to outlive the call; one static
        // blank serves every bad index.
        static const NewbieGuidePageData blank;
        return blank;
    }
    return m_pages.at(index);
}

// Four pages give the valid indexes 0 to 3. The texts are translated here, once, so a language
// switched later does not change a model that already exists.
void NewbieGuideDataModel::init()
{
    m_pages = {
        {tr("为你打破\nVocal创作的局限"),
            {tr("唾手可得的丰富声线，打破音色与唱法的局限"),
                tr("音符级别的多语种合成，打破语言的局限"),
                tr("高精度干声识别，打破输入方式的局限")},
            kResourceFolder + QStringLiteral("background_1.png")},
        {tr("精准把控\n每一处细腻的表达"),
            {tr("高效绘制可控清浊的音高曲线"), tr("精确可调的多维度AI情感参数")},
            kResourceFolder + QStringLiteral("background_2.png")},
        {tr("忠实呈现\n高水平的唱功"), {tr("令人惊叹的AI默认表现"), tr("潜力无限的表现力可塑空间")},
            kResourceFolder + QStringLiteral("background_3.png")},
        {tr("轻松创造\n独一无二的声线"),
            {tr("风格多样的音色与唱法无限混合调配"), tr("如同基因定制一般创造理想声线")},
            kResourceFolder + QStringLiteral("background_4.png")},
    };
}
