#include "Base/UIKit/Button/CommonButton.h"

#include <QFontMetrics>

#include "Base/Core/QStyle/QStyleHelper.h"

namespace {

constexpr const char *kPrimaryTemplate
    = "#%1{border-radius: 4px;border: 1px solid #343740;background: #9087F6;color: "
      "#FFF;text-align: center;font-size: 13px;font-style: normal;font-weight: 400;line-height: "
      "normal;}#%2:pressed{border-radius: 4px;border: 1px solid #343740;background: rgba(144, "
      "135, 246, 0.3);color: rgba(255, 255, 255, 0.3);text-align: center;font-size: "
      "13px;font-style: normal;font-weight: 400;line-height: normal;}#%3:disabled{border-radius: "
      "4px;border: 1px solid #343740;background: #202226;color: rgba(52, 55, 64, "
      "1);text-align: center;font-size: 13px;font-style: normal;font-weight: 400;line-height: "
      "normal;}";

constexpr const char *kSecondaryTemplate
    = "#%1{border-radius: 4px;border: 1px solid #343740;background: #646876;color: "
      "#FFF;text-align: center;font-size: 13px;font-style: normal;font-weight: 400;line-height: "
      "normal;}#%2:pressed{border-radius: 4px;border: 1px solid #343740;background: rgba(100, "
      "104, 118, 0.3);color: rgba(255, 255, 255, 0.3);text-align: center;font-size: "
      "13px;font-style: normal;font-weight: 400;line-height: normal;}#%3:disabled{border-radius: "
      "4px;border: 1px solid #343740;background: #202226;color: rgba(52, 55, 64, "
      "1);text-align: center;font-size: 13px;font-style: normal;font-weight: 400;line-height: "
      "normal;}";

} // namespace

CommonButton::CommonButton(QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QString());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(m_hintSize.height());
    makeContent();
}

void CommonButton::setTitle(const QString &title)
{
    m_title = title;
    setText(title);
    makeContent();
    emit titleChanged();
}

void CommonButton::setStyle(Style style)
{
    m_style = style;
    makeContent();
    emit styleChanged();
}

void CommonButton::setHintSize(const QSize &size)
{
    if (size == m_hintSize)
        return;
    m_hintSize = size;
    emit hintSizeChanged();
}

QSize CommonButton::sizeHint() const
{
    return calculateWrapTitleSize().expandedTo(m_hintSize);
}

QSize CommonButton::minimumSizeHint() const
{
    return calculateWrapTitleSize();
}

QSize CommonButton::calculateWrapTitleSize() const
{
    const QSize text = QFontMetrics(font()).size(Qt::TextSingleLine, m_title);
    return QSize(text.width() + 16, text.height());
}

void CommonButton::makeContent()
{
    const QString name = objectName();
    if (name.isEmpty())
        return;

    const char *pattern = nullptr;
    switch (m_style) {
    case Primary:
        pattern = kPrimaryTemplate;
        break;
    case Secondary:
        pattern = kSecondaryTemplate;
        break;
    }
    if (!pattern)
        return;

    setStyleSheet(QString::fromLatin1(pattern).arg(name, name, name));
    QStyleHelper::updateStyle(this, this);
}
