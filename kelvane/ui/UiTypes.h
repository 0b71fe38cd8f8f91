/*
 * Registers existing C++ classes with the QML module as named but uncreatable types, so the
 * window's QML can type its properties and use the objects it is handed. Each wrapper struct is a
 * Q_GADGET with only QML_FOREIGN, QML_NAMED_ELEMENT and QML_UNCREATABLE, which registers the
 * foreign class without touching that class's own header. QML can read and call into instances,
 * but trying to create one fails with the given message.
 */
#pragma once

// The workspace and installer types the window's QML uses, registered in the Kelvane.Ui module.
// The one AppModel and the controller are made by the program and handed to the window.

#include "app/AnalyticsClient.h"
#include "app/AppPreferences.h"
#include "app/UpdateChecker.h"
#include "app/WindowServices.h"
#include "skills/InstallReportsModel.h"
#include "skills/SkillsInstallController.h"
#include "workspace/Alerts.h"
#include "workspace/AppModel.h"
#include "workspace/Editing.h"
#include "workspace/EncryptedValues.h"
#include "workspace/EntryListModel.h"
#include "workspace/FileCommands.h"
#include "workspace/FileLoader.h"
#include "workspace/Imports.h"
#include "workspace/KeyFilling.h"
#include "workspace/Leaks.h"
#include "workspace/OpenFileState.h"
#include "workspace/ProjectReaders.h"
#include "workspace/ReadingMarks.h"
#include "workspace/UnsavedEdits.h"
#include "workspace/ValueMasking.h"

#include <QtQml/qqml.h>

// The named element keeps the class's own name, so QML code refers to it exactly as C++ does.
struct AppModelForeign {
    Q_GADGET
    QML_FOREIGN(AppModel)
    QML_NAMED_ELEMENT(AppModel)
    QML_UNCREATABLE("The program makes the one AppModel and hands it to the window.")
};

// Registering the type lets QML declare properties and function parameters of it and check them,
// even though instances come only from their owner.
struct EntryListModelForeign {
    Q_GADGET
    QML_FOREIGN(EntryListModel)
    QML_NAMED_ELEMENT(EntryListModel)
    QML_UNCREATABLE("AppModel.entries holds the open file's rows.")
};

struct KeyFillingForeign {
    Q_GADGET
    QML_FOREIGN(KeyFilling)
    QML_NAMED_ELEMENT(KeyFilling)
    QML_UNCREATABLE("AppModel.keyFilling adds keys and updates examples.")
};

struct LeaksForeign {
    Q_GADGET
    QML_FOREIGN(Leaks)
    QML_NAMED_ELEMENT(Leaks)
    QML_UNCREATABLE("AppModel.leaks holds what would leak each env file.")
};

struct ProjectReadersForeign {
    Q_GADGET
    QML_FOREIGN(ProjectReaders)
    QML_NAMED_ELEMENT(ProjectReaders)
    QML_UNCREATABLE("AppModel.readers holds the programs that read the selected project's env files.")
};

struct ReadingMarksForeign {
    Q_GADGET
    QML_FOREIGN(ReadingMarks)
    QML_NAMED_ELEMENT(ReadingMarks)
    QML_UNCREATABLE("AppModel.readingMarks holds the open file's keys its readers read differently.")
};

struct UnsavedEditsForeign {
    Q_GADGET
    QML_FOREIGN(UnsavedEdits)
    QML_NAMED_ELEMENT(UnsavedEdits)
    QML_UNCREATABLE("AppModel.unsavedEdits holds the edits that are not on disk.")
};

struct ValueMaskingForeign {
    Q_GADGET
    QML_FOREIGN(ValueMasking)
    QML_NAMED_ELEMENT(ValueMasking)
    QML_UNCREATABLE("AppModel.masking says what of the values shows.")
};

struct AlertsForeign {
    Q_GADGET
    QML_FOREIGN(Alerts)
    QML_NAMED_ELEMENT(Alerts)
    QML_UNCREATABLE("AppModel.alerts holds the status line and the error alert.")
};

struct EncryptedValuesForeign {
    Q_GADGET
    QML_FOREIGN(EncryptedValues)
    QML_NAMED_ELEMENT(EncryptedValues)
    QML_UNCREATABLE("AppModel.encryptedValues shows encrypted values on request.")
};

struct ImportsForeign {
    Q_GADGET
    QML_FOREIGN(Imports)
    QML_NAMED_ELEMENT(Imports)
    QML_UNCREATABLE("AppModel.imports opens the folders and files handed over.")
};

struct EditingForeign {
    Q_GADGET
    QML_FOREIGN(Editing)
    QML_NAMED_ELEMENT(Editing)
    QML_UNCREATABLE("AppModel.editing edits the open document and undoes its edits.")
};

struct OpenFileStateForeign {
    Q_GADGET
    QML_FOREIGN(OpenFileState)
    QML_NAMED_ELEMENT(OpenFileState)
    QML_UNCREATABLE("AppModel.openFileState says how the open file was read.")
};

struct FileCommandsForeign {
    Q_GADGET
    QML_FOREIGN(FileCommands)
    QML_NAMED_ELEMENT(FileCommands)
    QML_UNCREATABLE("AppModel.fileCommands creates, duplicates and deletes files.")
};

// Gives QML typed access to inProgress, hasSession, origin and reports, and to the invokable
// install and dismissSession.
struct SkillsInstallControllerForeign {
    Q_GADGET
    QML_FOREIGN(SkillsInstallController)
    QML_NAMED_ELEMENT(SkillsInstallController)
    QML_UNCREATABLE("The window's content owns the controller.")
};

// The controller's reports property is CONSTANT: QML binds to one model object for the
// controller's lifetime, and each run refills that model rather than replacing it.
struct InstallReportsModelForeign {
    Q_GADGET
    QML_FOREIGN(InstallReportsModel)
    QML_NAMED_ELEMENT(InstallReportsModel)
    QML_UNCREATABLE("SkillsInstallController.reports holds the last run's reports.")
};

struct AppPreferencesForeign {
    Q_GADGET
    QML_FOREIGN(AppPreferences)
    QML_NAMED_ELEMENT(AppPreferences)
    QML_UNCREATABLE("The program reads the preferences and hands them to the window.")
};

struct AnalyticsClientForeign {
    Q_GADGET
    QML_FOREIGN(AnalyticsClient)
    QML_NAMED_ELEMENT(AnalyticsClient)
    QML_UNCREATABLE("The program makes the one analytics client and hands it to the window.")
};

struct UpdateCheckerForeign {
    Q_GADGET
    QML_FOREIGN(UpdateChecker)
    QML_NAMED_ELEMENT(UpdateChecker)
    QML_UNCREATABLE("The program makes the one update checker and hands it to the window.")
};

struct WindowServicesForeign {
    Q_GADGET
    QML_FOREIGN(WindowServices)
    QML_NAMED_ELEMENT(WindowServices)
    QML_UNCREATABLE("The program hands the window its one WindowServices.")
};

// Like every wrapper here, this struct has no data or methods of its own; it exists only to carry
// the registration macros.
struct FileLoaderForeign {
    Q_GADGET
    QML_FOREIGN(FileLoader)
    QML_NAMED_ELEMENT(FileLoader)
    QML_UNCREATABLE("AppModel.loader reads a large file in the background.")
};
