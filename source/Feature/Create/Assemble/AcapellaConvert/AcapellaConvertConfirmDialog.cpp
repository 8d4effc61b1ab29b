#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Router/QOVRouterToast.h"

AcapellaConvertConfirmDialog::AcapellaConvertConfirmDialog(TrackViewState *state,
    std::shared_ptr<AudioPattern> src, int clipPos, int clipDur, QWidget *parent)
    : NavigatorDialog(parent)
    , m_src(std::move(src))
{
    Q_UNUSED(state)
    setObjectName(QStringLiteral("AcapellaConvertConfirmDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(388, 506);
    resize(388, 595);
    setStyleSheet(QStringLiteral("#AcapellaConvertConfirmDialog { background: #292C32; }"
                                 "QLabel, QCheckBox { color: white; font-size: 13px; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 24, 36, 24);
    layout->setSpacing(10);
    auto *title = new QLabel(tr("<html><head/><body><p>干声转换(Beta)</p></body></html>"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *hint = new QLabel(
        tr("<p style='line-height: 16px;'>将干声音频转换为包含音符、歌词的MIDI片段</p>")
            + QLatin1Char('\n')
            + tr("<p style='line-height: 16px;'>*为保证转换效果，确保音频为单一语种的干声</p>"),
        this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_confirmLabel = new QLabel(this);
    m_confirmLabel->setObjectName(QStringLiteral("confirmLabel"));
    m_confirmLabel->setWordWrap(true);
    const QString name = m_src ? m_src->name() : QString();
    m_confirmLabel->setText(
        tr("请确认这段干声[%1]所演唱的语言")
            .arg(QFontMetrics(m_confirmLabel->font()).elidedText(name, Qt::ElideMiddle, 150)));
    layout->addWidget(m_confirmLabel);

    auto *langRow = new QHBoxLayout;
    langRow->setSpacing(16);
    m_langButtonGroup = new QButtonGroup(this);
    m_langButtonGroup->setExclusive(true);
    const struct
    {
        const char *objectName;
        QString text;
        AcapellaConvert::AcapellaConvertLanguage lang;
    } languages[] = {
        {"langCHNButton", tr("中文"), AcapellaConvert::CH},
        {"langENGButton", tr("英语"), AcapellaConvert::EN},
        {"langJPNButton", tr("日语"), AcapellaConvert::JP},
    };
    for (const auto &l : languages) {
        auto *button = new QPushButton(l.text, this);
        button->setObjectName(QLatin1String(l.objectName));
        button->setCheckable(true);
        button->setMinimumSize(80, 34);
        m_langButtonGroup->addButton(button, int(l.lang));
        langRow->addWidget(button);
    }
    layout->addLayout(langRow);
    setCurrentSelectedLang(AcapellaConvert::CH);

    m_pitchCheckBox = new QCheckBox(tr("应用干声音高线"), this);
    m_pitchCheckBox->setObjectName(QStringLiteral("pitchCheckBox"));
    layout->addWidget(m_pitchCheckBox);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    m_cancelBtn = new CommonButton(this);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setStyle(CommonButton::Secondary);
    m_cancelBtn->setTitle(tr("取消"));
    m_cancelBtn->setMinimumSize(116, 32);
    m_confirmBtn = new CommonButton(this);
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setStyle(CommonButton::Primary);
    m_confirmBtn->setMinimumSize(116, 32);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_confirmBtn);
    layout->addLayout(buttons);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    checkPreparingDone();

    if (m_src) {
        m_clipPos = clipPos < 0 ? m_src->clipPos() : clipPos;
        m_clipDur = clipDur < 0 ? m_src->clipDur() : clipDur;
    }
    connect(m_confirmBtn, &QPushButton::clicked, this, &AcapellaConvertConfirmDialog::onStart);
}

AcapellaConvertConfirmDialog::~AcapellaConvertConfirmDialog() = default;

void AcapellaConvertConfirmDialog::onServiceConfigArrived(
    const QString &version, const QString &error)
{
    if (!error.isEmpty())
        m_preparingError += tr("无法获得抽参服务状态：%1").arg(error);
    else
        m_backendVersion = version;
    checkPreparingDone();
}

void AcapellaConvertConfirmDialog::setCurrentSelectedLang(
    AcapellaConvert::AcapellaConvertLanguage lang)
{
    if (QAbstractButton *button = m_langButtonGroup->button(int(lang)))
        button->setChecked(true);
}

AcapellaConvert::AcapellaConvertLanguage
AcapellaConvertConfirmDialog::getCurrentSelectedLang() const
{
    for (const auto lang : {AcapellaConvert::CH, AcapellaConvert::EN, AcapellaConvert::JP}) {
        const QAbstractButton *button = m_langButtonGroup->button(int(lang));
        if (button && button->isChecked())
            return lang;
    }
    return AcapellaConvert::CH;
}

void AcapellaConvertConfirmDialog::setApplyPitch(bool apply)
{
    m_pitchCheckBox->setChecked(apply);
}

QPushButton *AcapellaConvertConfirmDialog::confirmButton() const
{
    return m_confirmBtn;
}

QPushButton *AcapellaConvertConfirmDialog::cancelButton() const
{
    return m_cancelBtn;
}

void AcapellaConvertConfirmDialog::checkPreparingDone()
{
    if (!m_preparingError.isEmpty()) {
        QOVRouterToast::showOnMainWidget(
            tr("确认抽参服务器队列时出现问题：%1").arg(m_preparingError), QOVRouterToast::Error,
            3.0);
        reject();
        return;
    }
    if (!m_backendVersion.isEmpty()) {
        m_confirmBtn->setEnabled(true);
        m_confirmBtn->setTitle(tr("开始转换"));
        return;
    }
    QOV_LOG_DEBUG << "checkPreparingDone: Not all preparing task finished, return;";
    m_confirmBtn->setEnabled(false);
    m_confirmBtn->setTitle(tr("准备中..."));
}

void AcapellaConvertConfirmDialog::onStart()
{
    if (m_backendVersion.isEmpty())
        return;
    emit vocalTranscriptAccepted(m_src, m_clipPos, m_clipDur, m_backendVersion,
        getCurrentSelectedLang(), m_pitchCheckBox->isChecked());
    accept();
}
