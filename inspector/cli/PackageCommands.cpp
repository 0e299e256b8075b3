/*
 * Lists the loaded packages, and loads, unloads or reloads one while the inspector runs.
 * RunPackageAction checks the action and the package's name before it changes anything, then frees
 * the forms, releases the rows, changes the package set and rebuilds the rows. A reload is an
 * unload followed by a load.
 */
#include "inspector/cli/PackageCommands.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/InspectorModel.h"
#include "inspector/core/PackageSet.h"
#include "inspector/core/Texts.h"
#include "platform/forms/Forms.h"

#include <ostream>

namespace inspector {

void ListPackages(const TPackageSet& packages, std::ostream& out)
{
    for (const vcl::TPackage* package : packages.Packages())
        out << package->Name() << ' ' << package->Version() << ' ' << package->FileName() << '\n';
}

void RunPackageAction(TInspectorModel& model, TPackageSet& packages, const std::string& action, const std::string& what,
    std::ostream& out)
{
    if (action != "load" && action != "unload" && action != "reload")
        throw ECommandError(TranslateText("BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "usage: %1"),
            { "package load FILE | package unload NAME | package reload NAME" }));
    std::string fileName = what;
    if (action != "load") {
        const vcl::TPackage* package = packages.Find(what);
        if (package == nullptr)
            throw ECommandError(TranslateText(
                "BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "no package '%1' is loaded"), { what }));
        // The path is copied while the package is still loaded, because a reload needs it after
        // Unload.
        fileName = package->FileName();
    }
    // The editors may come from the package; they go first, those of the
    // forms editors opened (an open pop-up) and those of the rows, and the
    // rows are made anew however the action ends.
    vcl::forms::Application().FreeForms(vcl::forms::TForm::StaticClass());
    model.ReleaseRows();
    try {
        if (action != "load") {
            packages.Unload(what);
            out << "unloaded " << what << '\n';
        }
        if (action != "unload") {
            const vcl::TPackage& loaded = packages.Load(fileName);
            out << "loaded " << loaded.Name() << ' ' << loaded.Version() << '\n';
        }
    } catch (const vcl::EPackageError& e) {
        // The rows were released above, so each way out rebuilds them before it throws. When the
        // load of a reload fails, the package stays unloaded and its "unloaded" line is already
        // written.
        model.Rebuild();
        throw ECommandError(e.Message());
    } catch (...) {
        model.Rebuild();
        throw;
    }
    model.Rebuild();
}

}
