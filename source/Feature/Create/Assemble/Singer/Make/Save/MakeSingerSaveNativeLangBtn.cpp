/*
 * Shows a language as a toggle whose look follows m_checked. A click only emits the wanted state;
 * m_checked changes solely in setBtnChecked, which the receiver has to call. The label's text and
 * font determine sizeHint, so the language has to be set before the size is taken.
 */
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveNativeLangBtn.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Component/Project/LanguageStr.h"

#include "ui_MakeSingerSaveNativeLangBtn.h"

namespace {

// Other languages get an empty code, so their label starts with the space that setLanguage adds.
QString languageCode(LanguageNS::Language language)
{
    switch (language) {
    case LanguageNS::Language::CHN:
        return QStringLiteral("ZH");
    case LanguageNS::Language::JPN:
        return QStringLiteral("JA");
    case LanguageNS::Language::ENG:
        return QStringLiteral("EN");
    default:
        return QString();
    }
}

} // namespace

MakeSingerSaveNativeLangBtn::MakeSingerSaveNativeLangBtn(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MakeSingerSaveNativeLangBtn)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlag(Qt::FramelessWindowHint);
}

MakeSingerSaveNativeLangBtn::~MakeSingerSaveNativeLangBtn()
{
    delete m_ui;
}

void MakeSingerSaveNativeLangBtn::setLanguage(LanguageNS::Language language)
{
    // A new button already holds INVALID, so setting INVALID on it leaves the form's label text
    // alone.
    if (language == m_language)
        return;
    m_language = language;
    m_ui->textLabel->setText(
        languageCode(language) + QLatin1Char(' ') + getLanguageFullName(language));
    // Tells a parent layout that sizeHint changed; a size already fixed by the caller stays as it
    // is.
    updateGeometry();
}

void MakeSingerSaveNativeLangBtn::setBtnChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    const QString st = checked ? QStringLiteral("checked") : QString();
    // Qt does not re-evaluate a style sheet's property selectors when a property changes, so each
    // widget needs updateStyle after setProperty.
    for (QWidget *widget : {static_cast<QWidget *>(m_ui->mssnlbMainWidget),
             static_cast<QWidget *>(m_ui->indicatorLabel),
             static_cast<QWidget *>(m_ui->textLabel)}) {
        widget->setProperty("st", st);
        QStyleHelper::updateStyle(this, widget);
    }
}

QSize MakeSingerSaveNativeLangBtn::sizeHint() const
{
    m_ui->textLabel->ensurePolished();
    // The laid-out line, not the tighter ink box: the label needs its glyphs' full advance.
    const QRect box = QFontMetrics(m_ui->textLabel->font())
                          .boundingRect(QRect(), Qt::TextSingleLine, m_ui->textLabel->text());
    // With an indicator 16 wide and a text of 50 by 17, the hint is 78 by 25.
    return QSize(m_ui->indicatorLabel->width() + box.width() + 12, box.height() + 8);
}

QString MakeSingerSaveNativeLangBtn::text() const
{
    return m_ui->textLabel->text();
}

void MakeSingerSaveNativeLangBtn::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the button does not count, so the user can drag off it to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit btnClicked(!m_checked);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
