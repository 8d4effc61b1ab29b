/*
 * Shows two label texts and hands them back as they were last set; the widget neither shortens nor
 * formats them. The caller fits the name itself, measuring it with the font returned here, so that
 * font has to be the one the style sheet gives the label.
 */
#include "Feature/Create/Assemble/VisionBar/RIRProjectStateWidget.h"

#include "Base/Core/QFont/QFontHelper.h"

#include "ui_RIRProjectStateWidget.h"

namespace {

const char *const kStyle = R"(
#projNameLabel {
    font-size: 13px;
    font-weight: 400;
    line-height: 16px;
    color: #FFFFFF;
    background: transparent;
}
#timeDescLabel {
    font-size: 11px;
    font-weight: 400;
    line-height: 13px;
    color: #4DFFFFFF;
    background: transparent;
}
#line {
    border: none;
    color: #343740;
}
)";

} // namespace

RIRProjectStateWidget::RIRProjectStateWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::RIRProjectStateWidget>())
{
    m_ui->setupUi(this);
    setStyleSheet(QString::fromLatin1(kStyle));
    // The style sheet gives this label a size and weight but no family, so the family set here
    // stays in effect beside it.
    QFont font = m_ui->timeDescLabel->font();
    font.setFamily(QFontHelper::getTNumFontFamily());
    m_ui->timeDescLabel->setFont(font);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
RIRProjectStateWidget::~RIRProjectStateWidget() = default;

void RIRProjectStateWidget::setProjName(const QString &name)
{
    m_ui->projNameLabel->setText(name);
}

void RIRProjectStateWidget::setTimeDesc(const QString &desc)
{
    m_ui->timeDescLabel->setText(desc);
}

QFont RIRProjectStateWidget::getProjNameFont() const
{
    // The style sheet sets the size: its font counts only once the label is polished.
    m_ui->projNameLabel->ensurePolished();
    return m_ui->projNameLabel->font();
}

QString RIRProjectStateWidget::projName() const
{
    return m_ui->projNameLabel->text();
}

QString RIRProjectStateWidget::timeDesc() const
{
    return m_ui->timeDescLabel->text();
}
