#include "Component/Plugin/Analytics/VisualAnalyticsDialog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"

VisualAnalyticsDialog::VisualAnalyticsDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    setRouterToastEnabled(false);
    setWindowTitle(tr("可视化埋点"));
    resize(483, 283);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout();
    m_pathLabel = new QLabel(this);
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path must not widen the dialog; the tool tip shows it whole.
    m_pathLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_pathLabel);
    row->addStretch();

    const auto makeButton = [this, row](const QString &title) {
        auto *button = new QPushButton(title, this);
        button->setFixedSize(80, 32);
        row->addWidget(button);
        return button;
    };
    m_toastButton = makeButton(tr("埋点toast"));
    m_toastButton->setCheckable(true);
    m_toastButton->setStyleSheet(QStringLiteral("QPushButton:hover { background: #809087F6; } "
                                                "QPushButton:checked { background: #9087F6; }"));
    m_openButton = makeButton(QStringLiteral("Open Path"));
    m_clearButton = makeButton(QStringLiteral("Clear"));
    layout->addLayout(row);

    m_textView = new QPlainTextEdit(this);
    m_textView->setReadOnly(true);
    layout->addWidget(m_textView);

    connect(m_toastButton, &QPushButton::clicked, this, &VisualAnalyticsDialog::toastSwitched);
    connect(m_openButton, &QPushButton::clicked, this, &VisualAnalyticsDialog::openPath);
    connect(m_clearButton, &QPushButton::clicked, m_textView, &QPlainTextEdit::clear);
}

void VisualAnalyticsDialog::setFilePathLabel(const QString &path)
{
    m_pathLabel->setText(path);
    m_pathLabel->setToolTip(path);
}

void VisualAnalyticsDialog::setEventText(const QString &text)
{
    m_textView->setPlainText(text);
}

void VisualAnalyticsDialog::appendEventText(const QString &text)
{
    m_textView->appendPlainText(text);
}

QString VisualAnalyticsDialog::getEventText() const
{
    return m_textView->toPlainText();
}

void VisualAnalyticsDialog::setToastSwitch(bool on)
{
    m_toastButton->setChecked(on);
}

void VisualAnalyticsDialog::openPath()
{
    const QString path = m_pathLabel->text();
    if (path.isEmpty())
        return;
    // A local-file URL, so absolute paths do not end up with four slashes.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    if (!QDesktopServices::openUrl(folder))
        QOV_LOG_WARN << "cannot open the analytics record folder";
}
