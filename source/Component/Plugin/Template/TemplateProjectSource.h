#pragma once

#include <QString>

// Where a template project lies and how its copy is named. Any thread.
struct TemplateProjectSource
{
    // Absolute path of the template's folder in the application's resource folder.
    QString folder;
    // The project file inside that folder.
    QString fileName;
    // The file name under which the copied project is opened.
    QString displayName;
};
