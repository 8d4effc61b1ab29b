#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ProgressDialog/internal/CommonProgressDialogForm.h"

namespace {

constexpr const char *kDefaultTint = "#9087F6";

double clampedProgress(double progress)
{
    // NaN counts as no progress.
    if (!(progress > 0.0))
        return 0.0;
    return std::min(progress, 1.0);
}

} // namespace

CommonProgressDialog::CommonProgressDialog(QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(new CommonProgressDialogForm)
{
    m_ui->setupUi(this);
    m_ui->setUpFramelessWindow(this);

    m_ui->cancelBtn->setTitle(tr("取消"));
    m_ui->cancelBtn->setStyle(CommonButton::Secondary);
    connect(m_ui->cancelBtn, &CommonButton::clicked, this, &CommonProgressDialog::onCancelClicked);

    // The bar's width is known only once the layout has placed it; follow it.
    m_ui->progressWidget->installEventFilter(this);
}

CommonProgressDialog::~CommonProgressDialog()
{
    m_ui->progressWidget->removeEventFilter(this);
    delete m_ui;
    m_ui = nullptr;
}

void CommonProgressDialog::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged();
    // The upgrade checker retitles the dialog while it is on screen.
    if (m_contentMade)
        m_ui->applyTitle(m_title);
}

QString CommonProgressDialog::progressTintColor() const
{
    return m_progressTintColor.isEmpty() ? QString::fromLatin1(kDefaultTint) : m_progressTintColor;
}

void CommonProgressDialog::setProgressTintColor(const QString &progressTintColor)
{
    m_progressTintColor = progressTintColor;
    emit progressTintColorChanged();
}

int CommonProgressDialog::exec()
{
    makeContent();
    raise();
    return QDialog::exec();
}

void CommonProgressDialog::open()
{
    // QDialog::open would make the dialog window-modal; it stays application-modal.
    show();
}

void CommonProgressDialog::show()
{
    makeContent();
    raise();
    QDialog::show();
}

void CommonProgressDialog::reject()
{
    QPointer<CommonProgressDialog> self(this);
    emit cancelClicked();
    // The caller's handler may have deleted us.
    if (self)
        QDialog::reject();
}

void CommonProgressDialog::setProgress(double newProgress)
{
    m_progress = clampedProgress(newProgress);
    emit progressChanged();
    handleProgressChange();
}

void CommonProgressDialog::onCancelClicked()
{
    QPointer<CommonProgressDialog> self(this);
    emit cancelClicked();
    if (!self)
        return;
    accept();
    // Hidden by accept, so this close rejects nothing and emits no second cancelClicked.
    if (self)
        close();
}

void CommonProgressDialog::handleProgressChange()
{
    const double p = clampedProgress(m_progress);
    QWidget *bar = m_ui->progressWidget;
    const int barWidth = bar->width();
    const int fillWidth = static_cast<int>(barWidth * p);

    m_ui->percentWidget->resize(fillWidth, 34);
    // A fill that nearly reaches the right end takes all four rounded corners.
    const QString pattern = fillWidth + 10 < barWidth
        ? QStringLiteral("#percentWidget{margin:1px;border-top-left-radius: "
                         "4px;\nborder-bottom-left-radius: 4px;\nbackground: %1;}")
        : QStringLiteral("#percentWidget{margin:1px;border-radius: 4px;\nbackground: %1;}");
    // Restyling is costly and progress comes often: only a changed sheet is set.
    const QString sheet = pattern.arg(progressTintColor());
    if (m_ui->percentWidget->styleSheet() != sheet)
        m_ui->percentWidget->setStyleSheet(sheet);

    QLabel *label = m_ui->progressLbl;
    // Truncated: 0.999 shows 99%, never a premature 100%.
    label->setText(QStringLiteral("%1%").arg(static_cast<int>(p * 100.0)));
    label->adjustSize();
    label->move((barWidth - label->width()) / 2, (bar->height() - label->height()) / 2);
}

void CommonProgressDialog::makeContent()
{
    if (m_contentMade)
        return;
    m_contentMade = true;
    m_ui->showContent(m_title);

    m_ui->percentWidget->setStyleSheet(
        QStringLiteral("#percentWidget{margin:1px;border-radius: 4px;\nbackground: %1;}")
            .arg(progressTintColor()));
    handleProgressChange();
}

bool CommonProgressDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ui && watched == m_ui->progressWidget && event->type() == QEvent::Resize && m_contentMade)
        handleProgressChange();
    return NavigatorDialog::eventFilter(watched, event);
}
