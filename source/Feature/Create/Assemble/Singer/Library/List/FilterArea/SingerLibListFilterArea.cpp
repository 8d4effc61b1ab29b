/*
 * Builds the search bar and the two label shelves and wires them to one search filter. Data flows
 * one way: a user's edit or a shelf model's selectionChanged runs a lambda that reads the whole
 * current state of its source and hands it to the filter. A reset clears the same widgets, with
 * the keyword needing a step of its own.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListFilterArea.h"

#include <QVBoxLayout>

#include "Base/UIKit/LineEdit/BaseLineEdit.h"
#include "Component/Project/LanguageStr.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListNativeLanguageLabelShelf.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListStyleLabelShelf.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListSearchBar.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"

SingerLibListFilterArea::SingerLibListFilterArea(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_searchBar = new SingerLibListSearchBar(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setFixedHeight(32);
    layout->addWidget(m_searchBar);

    auto *labelsWidget = new QWidget(this);
    labelsWidget->setObjectName(QStringLiteral("labelsWidget"));
    auto *labelsLayout = new QVBoxLayout(labelsWidget);
    labelsLayout->setContentsMargins(4, 4, 4, 4);
    labelsLayout->setSpacing(4);
    m_nativeLanguageShelf = new SingerLibListNativeLanguageLabelShelf(labelsWidget);
    m_nativeLanguageShelf->setObjectName(QStringLiteral("nativeLanguageShelf"));
    labelsLayout->addWidget(m_nativeLanguageShelf);
    m_styleLabelShelf = new SingerLibListStyleLabelShelf(labelsWidget);
    m_styleLabelShelf->setObjectName(QStringLiteral("styleLabelShelf"));
    labelsLayout->addWidget(m_styleLabelShelf);
    layout->addWidget(labelsWidget);

    m_searchFilter = new SingerLibListSearchFilter(this);

    BaseLineEdit *edit = m_searchBar->searchEdit();
    // textEdited fires for the user's edits but not for text set by code, so code that changes the
    // text must update the filter itself, as resetSearchFilter does.
    connect(edit, &QLineEdit::textEdited, m_searchFilter,
        [this, edit] { m_searchFilter->setKeywordFilter(edit->text()); });

    SingerLibListBaseLabelShelfDataModel *styleModel = m_styleLabelShelf->model();
    // The filter is the context object: the connection ends when it is destroyed, so the lambda
    // can't run on a dead filter.
    connect(styleModel, &SingerLibListBaseLabelShelfDataModel::selectionChanged, m_searchFilter,
        [this, styleModel] { m_searchFilter->setStyleLabelFilter(styleModel->selectedLabels()); });

    SingerLibListBaseLabelShelfDataModel *languageModel = m_nativeLanguageShelf->model();
    connect(languageModel, &SingerLibListBaseLabelShelfDataModel::selectionChanged, m_searchFilter,
        [this, languageModel] {
            // The shelf holds languages by full name while the filter takes Language values, so
            // the list is rebuilt on each change; with nothing selected the filter gets an empty
            // list.
            QList<LanguageNS::Language> languages;
            const QList<QString> names = languageModel->selectedLabels();
            for (const QString &name : names)
                languages.append(parseLanguageFromFullName(name));
            m_searchFilter->setNativeLanguageFilter(languages);
        });
}

SingerLibListBaseLabelShelf *SingerLibListFilterArea::styleLabelShelf() const
{
    return m_styleLabelShelf;
}

SingerLibListBaseLabelShelf *SingerLibListFilterArea::nativeLanguageLabelShelf() const
{
    return m_nativeLanguageShelf;
}

void SingerLibListFilterArea::resetSearchFilter()
{
    m_styleLabelShelf->model()->clearSelection();
    m_nativeLanguageShelf->model()->clearSelection();
    m_searchBar->searchEdit()->clear();
    // clear() emits no textEdited, so the connection made in the constructor stays silent; without
    // this call the box would be empty while the old keyword still filtered.
    m_searchFilter->resetKeywordFilter();
}
