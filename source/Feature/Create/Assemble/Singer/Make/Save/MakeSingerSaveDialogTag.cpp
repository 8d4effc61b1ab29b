/*
 * Shows a text in a chip just wide enough for it and forwards the button's click as delClicked.
 * The chip never removes itself; that is up to the receiver.
 */
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialogTag.h"

#include <QFontMetrics>
#include <QPushButton>

#include "ui_MakeSingerSaveDialogTag.h"

MakeSingerSaveDialogTag::MakeSingerSaveDialogTag(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MakeSingerSaveDialogTag)
{
    m_ui->setupUi(this);
    connect(m_ui->delBtn, &QPushButton::clicked, this, &MakeSingerSaveDialogTag::onDeleteClicked);
}

MakeSingerSaveDialogTag::~MakeSingerSaveDialogTag()
{
    delete m_ui;
}

void MakeSingerSaveDialogTag::setTagText(const QString &text)
{
    m_text = text;
    m_ui->tagLabel->setText(text);
    // The style sheet's font only reaches the label once it is polished.
    m_ui->tagLabel->ensurePolished();
    // The empty rectangle does not limit the measurement. A text 60 pixels wide gives a chip of
    // 94.
    setFixedWidth(
        QFontMetrics(m_ui->tagLabel->font()).boundingRect(QRect(), Qt::TextSingleLine, text).width()
        + 34);
}

void MakeSingerSaveDialogTag::onDeleteClicked()
{
    emit delClicked();
}
