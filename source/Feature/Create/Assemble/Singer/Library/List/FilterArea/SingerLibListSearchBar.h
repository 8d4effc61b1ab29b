#pragma once

#include <QWidget>

class BaseLineEdit;

// The search icon and the keyword line edit of the singer library. GUI thread only.
class SingerLibListSearchBar : public QWidget
{
    Q_OBJECT

public:
    explicit SingerLibListSearchBar(QWidget *parent = nullptr);

    BaseLineEdit *searchEdit() const { return m_searchEdit; }

private:
    BaseLineEdit *m_searchEdit = nullptr;
};
