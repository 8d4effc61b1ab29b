#pragma once

#include <QWidget>

class SingerLibListBaseLabelShelf;
class SingerLibListNativeLanguageLabelShelf;
class SingerLibListSearchBar;
class SingerLibListSearchFilter;
class SingerLibListStyleLabelShelf;

// The top of the singer library: the search bar over the native-language and style shelves.
// It owns the search filter and keeps it in step with what the user types and selects.
// GUI thread only.
class SingerLibListFilterArea : public QWidget
{
    Q_OBJECT

public:
    explicit SingerLibListFilterArea(QWidget *parent = nullptr);

    SingerLibListSearchFilter *searchFilter() const { return m_searchFilter; }
    SingerLibListBaseLabelShelf *styleLabelShelf() const;
    SingerLibListBaseLabelShelf *nativeLanguageLabelShelf() const;
    SingerLibListSearchBar *searchBar() const { return m_searchBar; }

    // Clears both shelves' selections and the search text: the filter ends up empty.
    void resetSearchFilter();

private:
    SingerLibListSearchBar *m_searchBar = nullptr;
    SingerLibListNativeLanguageLabelShelf *m_nativeLanguageShelf = nullptr;
    SingerLibListStyleLabelShelf *m_styleLabelShelf = nullptr;
    SingerLibListSearchFilter *m_searchFilter = nullptr;
};
