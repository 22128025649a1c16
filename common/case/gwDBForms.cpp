#include "common/case/gwDB.h"

#include "common/case/gwCase.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/button.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/layout.h"
#include "engine/gui/label.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"

using namespace RIR;
using SYSTEM::INPUT::EVENT_TYPE;

namespace
{

const char* const DESCRIPTORS[] = {"formDB.zui",         "ToolboxViewSurgery.zui", "ToolboxViewDoctor.zui",
                                   "toolboxViewPatient.zui", "FormSelect.zui",     "formAddSurgery.zui",
                                   "formAddDoctor.zui",  "formAddPatient.zui"};
const char* const VIEW_PREFIX[] = {"gDBViewS", "gDBViewD", "gDBViewP"};
const char* const FORM_PREFIX[] = {"gDBs", "gDBd", "gDBp"};
const char* const FORM_ROOT[] = {"gDBsPanel", "gDBdPanelWG", "gDBpPanelWG"};
const char* const FORM_TITLE[] = {"gDBsLabelSurgery", "gDBdLabelDoctor", "gDBpLabelPatient"};
const char* const LIST_ID[] = {"gDBselectSCombobox", "gDBselectDCombobox", "gDBselectDcomboboxAll",
                               "gDBselectPCombobox", "gDBselectPcomboboxAll"};
const char* const SELECT_BUTTON_ID[] = {"gDBselectSDel", "gDBselectDadd", "gDBselectDDel", "gDBselectDDelAll",
                                        "gDBselectPadd", "gDBselectPDel", "gDBselectPDelAll"};
const char* const FORM_BUTTON_ID[] = {"gDBAddSurgery", "gDBAddDoctor", "gDBAddPatient", "gDBSelect"};
const unsigned char GRADIENT = 45;

struct country
{
    const wchar_t* caption;
    const char* flag;
};

// Index 0 stands for no country; the records store the caption. Seven captions end with a blank.
const country COUNTRIES[] = {
    {L"-", nullptr}, {L"Afghanistan", nullptr}, {L"Albania", nullptr}, {L"Algeria", nullptr},
    {L"Andorra", nullptr}, {L"Angola", nullptr}, {L"Antigua and Barbuda", nullptr}, {L"Argentina", nullptr},
    {L"Armenia", nullptr}, {L"Australia", "RES_LANG_AUSTRALIA"}, {L"Austria", "RES_LANG_AUSTRIA"},
    {L"Azerbaijan", nullptr}, {L"Bahamas", nullptr}, {L"Bahrain", nullptr}, {L"Bangladesh", nullptr},
    {L"Barbados", nullptr}, {L"Belarus", nullptr}, {L"Belgium", "RES_LANG_BELGIUM"}, {L"Belize ", nullptr},
    {L"Benin ", nullptr}, {L"Bhutan ", nullptr}, {L"Bolivia ", nullptr}, {L"Bosnia and Herzegovina", nullptr},
    {L"Botswana", nullptr}, {L"Brazil", "RES_LANG_BRAZIL"}, {L"Brunei Darussalam", nullptr},
    {L"Bulgaria", nullptr}, {L"Burkina Faso", nullptr}, {L"Burma", nullptr}, {L"Burundi", nullptr},
    {L"Cambodia", nullptr}, {L"Cameroon", nullptr}, {L"Canada", "RES_LANG_CANADA"}, {L"Cape Verde", nullptr},
    {L"Central African Republic", nullptr}, {L"Chad", nullptr}, {L"Chile", nullptr},
    {L"China", "RES_LANG_CHINA"}, {L"Colombia", nullptr}, {L"Comoros", nullptr},
    {L"Congo (Brazzaville)", nullptr}, {L"Congo (Kinshasa)", nullptr}, {L"Costa Rica", nullptr},
    {L"Cote d'Ivoire", nullptr}, {L"Croatia", nullptr}, {L"Cuba", nullptr}, {L"Cyprus", nullptr},
    {L"Czech Republic", nullptr}, {L"Denmark ", "RES_LANG_DENMARK"}, {L"Djibouti ", nullptr},
    {L"Dominica ", nullptr}, {L"Dominican Republic", nullptr}, {L"East Timor (see Timor-Leste)", nullptr},
    {L"Ecuador", nullptr}, {L"Egypt", nullptr}, {L"El Salvador", nullptr}, {L"Equatorial Guinea", nullptr},
    {L"Eritrea", nullptr}, {L"Estonia", nullptr}, {L"Ethiopia", nullptr}, {L"Fiji", nullptr},
    {L"Finland", nullptr}, {L"France", "RES_LANG_FR"}, {L"Gabon", nullptr}, {L"Gambia", nullptr},
    {L"Georgia", nullptr}, {L"Germany", "RES_LANG_DE"}, {L"Ghana", nullptr}, {L"Greece", "RES_LANG_GREECE"},
    {L"Grenada", nullptr}, {L"Guatemala", nullptr}, {L"Guinea", nullptr}, {L"Guinea-Bissau", nullptr},
    {L"Guyana", nullptr}, {L"Haiti", nullptr}, {L"Holy See", nullptr}, {L"Honduras", nullptr},
    {L"Hong Kong", "RES_LANG_HONGKONG"}, {L"Hungary", nullptr}, {L"Iceland", nullptr}, {L"India", nullptr},
    {L"Indonesia", nullptr}, {L"Iran", nullptr}, {L"Iraq", nullptr}, {L"Ireland", nullptr},
    {L"Israel", "RES_LANG_ISRAEL"}, {L"Italy", "RES_LANG_IT"}, {L"Jamaica", nullptr},
    {L"Japan", "RES_LANG_JAPAN"}, {L"Jordan", nullptr}, {L"Kazakhstan", nullptr}, {L"Kenya", nullptr},
    {L"Kiribati", nullptr}, {L"Korea, North", nullptr}, {L"Korea, South", nullptr}, {L"Kosovo", nullptr},
    {L"Kuwait", nullptr}, {L"Kyrgyzstan", nullptr}, {L"Laos", nullptr}, {L"Latvia", nullptr},
    {L"Lebanon", "RES_LANG_LEBANON"}, {L"Lesotho", nullptr}, {L"Liberia", nullptr}, {L"Libya", nullptr},
    {L"Liechtenstein", nullptr}, {L"Lithuania", nullptr}, {L"Luxembourg", nullptr}, {L"Macau", nullptr},
    {L"Macedonia", nullptr}, {L"Madagascar", nullptr}, {L"Malawi", nullptr}, {L"Malaysia", nullptr},
    {L"Maldives", nullptr}, {L"Mali", nullptr}, {L"Malta", nullptr}, {L"Marshall Islands", nullptr},
    {L"Mauritania", nullptr}, {L"Mauritius", nullptr}, {L"Mexico", "RES_LANG_MEXICO"}, {L"Micronesia", nullptr},
    {L"Moldova", nullptr}, {L"Monaco", nullptr}, {L"Mongolia", nullptr}, {L"Montenegro", nullptr},
    {L"Morocco", nullptr}, {L"Mozambique", nullptr}, {L"Namibia", nullptr}, {L"Nauru", nullptr},
    {L"Nepal", nullptr}, {L"Netherlands", nullptr}, {L"Netherlands Antilles", nullptr},
    {L"New Zealand", nullptr}, {L"Nicaragua", nullptr}, {L"Niger", nullptr}, {L"Nigeria", nullptr},
    {L"North Korea", "RES_LANG_NORTHKOREA"}, {L"Norway", nullptr}, {L"Oman", nullptr}, {L"Pakistan", nullptr},
    {L"Palau", nullptr}, {L"Palestinian Territories", nullptr}, {L"Panama", nullptr},
    {L"Papua New Guinea", nullptr}, {L"Paraguay", nullptr}, {L"Peru", "RES_LANG_PERU"},
    {L"Philippines", nullptr}, {L"Poland", nullptr}, {L"Portugal", "RES_LANG_PORTUGAL"}, {L"Qatar", nullptr},
    {L"Romania", nullptr}, {L"Russia", nullptr}, {L"Rwanda", nullptr}, {L"Saint Kitts and Nevis", nullptr},
    {L"Saint Lucia", nullptr}, {L"Saint Vincent and the Grenadines", nullptr}, {L"Samoa", nullptr},
    {L"San Marino", nullptr}, {L"Sao Tome and Principe", nullptr}, {L"Saudi Arabia", nullptr},
    {L"Senegal", nullptr}, {L"Serbia", nullptr}, {L"Seychelles", nullptr}, {L"Sierra Leone", nullptr},
    {L"Singapore", "RES_LANG_SINGAPORE"}, {L"Slovakia", nullptr}, {L"Slovenia", nullptr},
    {L"Solomon Islands", nullptr}, {L"Somalia", nullptr}, {L"South Africa", nullptr},
    {L"South Korea", "RES_LANG_SOUTHKOREA"}, {L"Spain", "RES_LANG_ES"}, {L"Sri Lanka", nullptr},
    {L"Sudan", nullptr}, {L"Suriname", nullptr}, {L"Swaziland", nullptr}, {L"Sweden", nullptr},
    {L"Switzerland", "RES_LANG_SWITZERLAND"}, {L"Syria", nullptr}, {L"Taiwan", nullptr},
    {L"Tajikistan", nullptr}, {L"Tanzania", nullptr}, {L"Thailand", "RES_LANG_THAILAND"},
    {L"Timor-Leste", nullptr}, {L"Togo", nullptr}, {L"Tonga", nullptr}, {L"Trinidad and Tobago", nullptr},
    {L"Tunisia", nullptr}, {L"Turkey", "RES_LANG_TURKEY"}, {L"Turkmenistan", nullptr}, {L"Tuvalu", nullptr},
    {L"Uganda", nullptr}, {L"Ukraine", nullptr}, {L"United Arab Emirates", "RES_LANG_UAE"},
    {L"United Kingdom", "RES_LANG_EN"}, {L"Uruguay", nullptr}, {L"USA", "RES_LANG_USA"},
    {L"Uzbekistan", nullptr}, {L"Vanuatu", nullptr}, {L"Venezuela", nullptr}, {L"Vietnam", nullptr},
    {L"Yemen", nullptr}, {L"Zambia", nullptr}, {L"Zimbabwe", nullptr}};
static_assert(sizeof COUNTRIES / sizeof *COUNTRIES == gwDB::COUNTRY_COUNT, "one entry per country");

void limit(GUI::textedit* field, unsigned maxLength, bool digits)
{
    if (!field)
        return;
    field->maxLength.setValue(maxLength);
    field->acceptOnlyNumber.setValue(digits);
}

} // namespace

void gwDB::addCountryToCombo(GUI::combobox* list)
{
    if (!list)
        return;
    for (const country& c : COUNTRIES)
    {
        if (c.flag)
            list->addItem(std::string(c.flag), c.caption, 16, true);
        else
            list->addItem(c.caption);
    }
}

bool gwDB::loadDescriptor(const char* name)
{
    GUI::guiController* gui = getGuiController();
    return gui && gui->openFromResource(name, "zui", this, "", true);
}

void gwDB::findRecordWidgets(recordWidgets& r, const std::string& p, const std::string& firstName, bool withId,
                             KIND kind)
{
    GUI::guiController* gui = getGuiController();
    r.id = withId ? gui->getTextedit(p + "ID") : nullptr;
    r.name = gui->getTextedit(p + firstName);
    r.address = gui->getTextedit(p + "Address");
    r.city = gui->getTextedit(p + "City");
    r.zip = gui->getTextedit(p + "Zip");
    r.tel = gui->getTextedit(p + "Tel");
    r.fax = gui->getTextedit(p + "Fax");
    r.mail = gui->getTextedit(p + "Mail");
    r.note = gui->getTextedit(p + "Note");
    r.country = gui->getCombobox(p + "ComboboxCountry");
    if (kind == KIND_SURGERY)
        return;
    r.secondName = gui->getTextedit(p + "SecondName");
    r.day = gui->getTextedit(p + "TexteditDay");
    r.month = gui->getTextedit(p + "TexteditMonth");
    r.year = gui->getTextedit(p + "TexteditYear");
    r.sex = gui->getCombobox(p + "SexCombo");
    if (kind == KIND_PATIENT)
        r.chartNumber = gui->getTextedit(p + "ChartNumber");
}

void gwDB::applyFieldRules(recordWidgets& r, bool view)
{
    if (!view && r.id)
    {
        limit(r.id, 16, false);
        r.id->editable.setValue(false);
        r.id->setCaption(std::wstring(), false);
    }
    for (GUI::textedit* f : {r.name, r.secondName, r.chartNumber, r.city})
        limit(f, 64, false);
    limit(r.address, 128, false);
    limit(r.zip, 16, false);
    limit(r.tel, 32, true);
    limit(r.fax, 32, true);
    limit(r.mail, 128, false);
    limit(r.note, 1024, false);
    limit(r.day, 2, true);
    limit(r.month, 2, true);
    limit(r.year, 4, true);
    addCountryToCombo(r.country);
}

void gwDB::applyTabOrder(recordWidgets& r, KIND kind)
{
    std::vector<GUI::textedit*> chain;
    if (kind == KIND_PATIENT)
        chain.push_back(r.chartNumber);
    if (kind != KIND_SURGERY)
        chain.insert(chain.end(), {r.day, r.month, r.year});
    chain.push_back(r.name);
    if (kind != KIND_SURGERY)
        chain.push_back(r.secondName);
    chain.insert(chain.end(), {r.address, r.city, r.zip, r.tel, r.fax, r.mail, r.note});
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (chain[i])
            chain[i]->setTabNextWidget(i + 1 < chain.size() ? chain[i + 1] : nullptr);
}

bool gwDB::findWidgets(int descriptor)
{
    GUI::guiController* gui = getGuiController();
    switch (descriptor)
    {
    case 0:
        panelFormAdd = gui->getPanel("gDBPanelFormAdd");
        panelButton = gui->getPanel("gDBPanelButton");
        panelNext = gui->getPanel("gDBPanelNext");
        wgCommand = gui->getWidgetgroup("gDBWGCommand");
        wgMain = gui->getWidgetgroup("gDBWGMain");
        tbManagementData = gui->getToolbox("gDBTbManagementData");
        tbSelectData = gui->getToolbox("gDBTbSelectData");
        for (int b = 0; b < 4; ++b)
            formButtons[b] = gui->getButton(FORM_BUTTON_ID[b]);
        insertButton = gui->getButton("gDBInsert");
        clearButton = gui->getButton("gDBClear");
        cancelButton = gui->getButton("gDBCancel");
        nextButton = gui->getButton("gDBNext");
        searchLabel = gui->getLabel("gDBLabelSearch");
        searchEdit = gui->getTextedit("gDBTexteditSearch");
        searchTree = gui->getTreeview("gDBTreeSearch");
        if (!panelFormAdd || !panelButton || !panelNext || !wgCommand || !wgMain || !searchEdit || !searchTree ||
            !insertButton || !clearButton || !cancelButton || !nextButton)
            return false;
        for (GUI::button* b : formButtons)
            if (!b)
                return false;
        panelNext->connect(panelFormAdd, true);
        panelButton->connect(panelFormAdd, true);
        if (!makeReadOnlyNotices())
            return false;
        layOutFrame();
        searchTree->setSelectionMode(GUI::treeview::SELECTION_MODE(1));
        for (GUI::widget* w : {static_cast<GUI::widget*>(panelFormAdd), static_cast<GUI::widget*>(wgCommand),
                               static_cast<GUI::widget*>(tbSelectData), static_cast<GUI::widget*>(tbManagementData),
                               panelButton, panelNext})
            if (w)
                w->gradient.setValue(GRADIENT);
        return true;
    case 1:
    case 2:
    case 3:
    {
        const int k = descriptor - 1;
        recordWidgets& v = views[k];
        v.root = gui->getToolbox(std::string(VIEW_PREFIX[k]) + "Toolbox");
        findRecordWidgets(v, VIEW_PREFIX[k], k == 0 ? "Name" : "FirstName", false, KIND(k));
        if (!v.root || !v.name || !v.country)
            return false;
        applyFieldRules(v, true);
        static_cast<GUI::toolbox*>(v.root)->setToolboxMinimized();
        return true;
    }
    case 4:
        selectMainPanel = gui->getWidget("gDBselectMainPanel");
        for (int l = 0; l < LIST_COUNT; ++l)
            lists[l] = gui->getCombobox(LIST_ID[l]);
        for (int b = 0; b < 7; ++b)
            selectButtons[b] = gui->getWidget(SELECT_BUTTON_ID[b]);
        if (!selectMainPanel)
            return false;
        for (GUI::combobox* l : lists)
            if (!l)
                return false;
        for (GUI::widget* b : selectButtons)
            if (!b)
                return false;
        return true;
    default:
    {
        const int k = descriptor - 5;
        recordWidgets& f = forms[k];
        f.root = gui->getWidget(FORM_ROOT[k]);
        findRecordWidgets(f, FORM_PREFIX[k], "Name", true, KIND(k));
        if (!f.root || !f.id || !f.name || !f.country)
            return false;
        applyFieldRules(f, false);
        applyTabOrder(f, KIND(k));
        f.root->gradient.setValue(GRADIENT);
        if (GUI::label* title = gui->getLabel(FORM_TITLE[k]))
            title->setIdFont("ID_FONT_BIG_TEXT", false);
        return true;
    }
    }
}

void gwDB::layOutFrame()
{
    using GUI::layout;
    const float command = wgCommand->getWidth();
    panelFormAdd->layout.sizeBy(layout::WSL_FILL, 0, layout::HSL_FILL, 0);
    panelFormAdd->layout.place(layout::HA_CENTER, 0, layout::VA_CENTER, 0);
    wgCommand->setShadow(GUI::WIDGET_SHADOW(1));
    wgCommand->setColorNormal(CORE::color(0, 0, 0, 150));
    wgCommand->layout.sizeBy(layout::WSL_FIXED, 0, layout::HSL_FILL, 0);
    wgCommand->layout.place(layout::HA_LEFT, 0, layout::VA_TOP, 0);
    wgMain->setShadow(GUI::WIDGET_SHADOW(3));
    wgMain->layout.sizeBy(layout::WSL_FILL, -command, layout::HSL_FILL, -58);
    wgMain->layout.place(layout::HA_RIGHT, 0, layout::VA_TOP, 0);
    for (GUI::widget* bar : {panelButton, panelNext})
    {
        bar->setColorNormal(CORE::color(0, 0, 0, 150));
        bar->setHeight(48);
        bar->layout.sizeBy(layout::WSL_FILL, -(command + 5), layout::HSL_FIXED, 0);
        bar->layout.place(layout::HA_RIGHT, 0, layout::VA_BOTTOM, 0);
    }
    placeBarButtons();
}

bool gwDB::makeReadOnlyNotices()
{
    using GUI::layout;
    GUI::guiController* gui = getGuiController();
    GUI::widget* bars[2] = {panelNext, panelButton};
    for (int b = 0; b < 2; ++b)
    {
        GUI::label* notice = gui ? gui->addLabel(this) : nullptr;
        if (!notice)
            return false;
        notice->connect(bars[b], true);
        notice->setIdFont("ID_FONT1_BOLD", false);
        notice->setTextColorNormal(CORE::color(255, 220, 90, 255));
        notice->layout.place(layout::HA_LEFT, 12, layout::VA_CENTER, 0);
        notice->visible.setValue(false);
        readOnlyNotices[b] = notice;
    }
    return true;
}

void gwDB::captionReadOnlyNotices()
{
    // The translation table's notice of a database open for reading only.
    constexpr unsigned readOnlyText = 1264;
    for (GUI::label* notice : readOnlyNotices)
        if (notice)
        {
            notice->setCaptionAutosize(text(readOnlyText), false);
            notice->visible.setValue(databaseReadOnly);
        }
}

void gwDB::placeBarButtons()
{
    using GUI::layout;
    // From the right edge inwards: Clear (Cancel) at the edge, Insert (Next) left of it by its width plus 10;
    // the widths follow the captions.
    const std::pair<GUI::button*, GUI::button*> bars[] = {{insertButton, clearButton}, {nextButton, cancelButton}};
    for (const auto& bar : bars)
    {
        bar.second->layout.place(layout::HA_RIGHT, 0, layout::VA_CENTER, 0);
        bar.first->layout.place(layout::HA_RIGHT, -(bar.second->getWidth() + 10), layout::VA_CENTER, 0);
    }
}

bool gwDB::widgetsInit()
{
    for (int d = 0; d < 8; ++d)
        if (!loadDescriptor(DESCRIPTORS[d]) || !findWidgets(d))
        {
            panelFormAdd = nullptr;
            return false;
        }
    caseList->application = appInterface;
    caseList->database = this;
    if (!caseList->init(this))
    {
        panelFormAdd = nullptr;
        return false;
    }
    searchEdit->enabled.connect(&formButtons[FORM_SELECT]->checked, true);
    searchTree->enabled.connect(&formButtons[FORM_SELECT]->checked, true);
    proposeIds();
    for (int k = 0; k < 3; ++k)
        forms[k].root->visible.setValue(false);
    selectMainPanel->visible.setValue(false);
    for (int k = 0; k < 3; ++k)
        forms[k].root->visible.connect(&formButtons[k]->checked, true);
    selectMainPanel->visible.connect(&formButtons[FORM_SELECT]->checked, true);
    for (GUI::button* b : formButtons)
        setCheckedSilently(b, false);
    bindHandlers();
    setCheckedSilently(formButtons[FORM_SELECT], true);
    widgetsEngineInit();
    setGuiLanguage();
    mode = DB_GUI_MODE_NEW;
    return true;
}

void gwDB::bindViewHandlers(const recordWidgets& r, KIND kind)
{
    auto bindAll = [&](auto method) {
        for (GUI::textedit* f : {r.name, r.secondName, r.address, r.city, r.zip, r.mail, r.tel, r.fax, r.note,
                                 r.day, r.month, r.year, r.chartNumber})
            if (f)
                method(static_cast<GUI::widget*>(f), SYSTEM::INPUT::EVENT_CAPTION_CHANGE);
        for (GUI::combobox* l : {r.country, r.sex})
            if (l)
                method(static_cast<GUI::widget*>(l), SYSTEM::INPUT::EVENT_ITEM_SELECT);
    };
    switch (kind)
    {
    case KIND_SURGERY:
        bindAll([this](GUI::widget* w, EVENT_TYPE t) { handlers.bind<&gwDB::onViewSurgeryDataChange>(w, t, this); });
        break;
    case KIND_DOCTOR:
        bindAll([this](GUI::widget* w, EVENT_TYPE t) { handlers.bind<&gwDB::onViewDoctorDataChange>(w, t, this); });
        break;
    case KIND_PATIENT:
        bindAll([this](GUI::widget* w, EVENT_TYPE t) { handlers.bind<&gwDB::onViewPatientDataChange>(w, t, this); });
        break;
    }
}

void gwDB::bindHandlers()
{
    using namespace SYSTEM::INPUT;
    for (int k = 0; k < 3; ++k)
        bindViewHandlers(views[k], KIND(k));
    handlers.bind<&gwDB::onSearchPatients>(searchEdit, EVENT_CAPTION_CHANGE, this);
    handlers.bind<&gwDB::onSurgerySelect>(lists[LIST_SURGERY], EVENT_ITEM_SELECT, this);
    handlers.bind<&gwDB::onDoctorSelect>(lists[LIST_DOCTOR], EVENT_ITEM_SELECT, this);
    handlers.bind<&gwDB::onPatientSelect>(lists[LIST_PATIENT], EVENT_ITEM_SELECT, this);
    handlers.bind<&gwDB::onDoctorAllSelect>(lists[LIST_DOCTOR_ALL], EVENT_ITEM_SELECT, this);
    handlers.bind<&gwDB::onPatientAllSelect>(lists[LIST_PATIENT_ALL], EVENT_ITEM_SELECT, this);
    handlers.bind<&gwDB::onAddDoctor>(selectButtons[SEL_ATTACH_DOCTOR], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onAddPatient>(selectButtons[SEL_ATTACH_PATIENT], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onDeleteSurgery>(selectButtons[SEL_DELETE_SURGERY], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onDeleteDoctor>(selectButtons[SEL_DELETE_DOCTOR], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onDeletePatient>(selectButtons[SEL_DELETE_PATIENT], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onDisconnectDoctor>(selectButtons[SEL_DETACH_DOCTOR], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onDisconnectPatient>(selectButtons[SEL_DETACH_PATIENT], EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onCancel>(cancelButton, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onNext>(nextButton, EVENT_MOUSE_LEFT_CLICK, this);
    for (GUI::button* b : formButtons)
    {
        handlers.bind<&gwDB::onChangeForm>(b, EVENT_CHECKED, this);
        handlers.bind<&gwDB::onChangeForm>(b, EVENT_UNCHECKED, this);
    }
    handlers.bind<&gwDB::onInsert>(insertButton, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDB::onClear>(clearButton, EVENT_MOUSE_LEFT_CLICK, this);
    for (const recordWidgets& f : forms)
        handlers.bind<&gwDB::onComboboxCountryChange>(f.country, EVENT_ITEM_SELECT, this);
}

void gwDB::captionRecordLabels(const std::string& p, const std::string& firstName, KIND kind)
{
    GUI::guiController* gui = getGuiController();
    auto caption = [&](const std::string& id, unsigned t) {
        if (GUI::widget* w = gui->getWidget(p + id))
            w->setCaptionAutosize(text(t), false);
    };
    caption("LabelAddress", 213);
    caption("LabelCity", 214);
    caption("LabelCountry", 215);
    caption("Label" + firstName, 216);
    caption("LabelZip", 218);
    caption("LabelTel", 466);
    caption("LabelFax", 467);
    caption("LabelMail", 468);
    caption("LabelNote", 469);
    if (kind == KIND_SURGERY)
        return;
    caption("LabelSecondName", 217);
    caption("LabelSex", 229);
    caption("ItemMale", 230);
    caption("ItemFemale", 231);
    caption("LabelDay", 232);
    caption("LabelMonth", 233);
    caption("LabelYear", 234);
    caption("LabelDateBirth", 235);
    if (kind == KIND_PATIENT)
        caption("LabelChartNumber", 236);
}

void gwDB::setGuiLanguage()
{
    GUI::guiController* gui = getGuiController();
    if (!formsBuilt() || !gui)
        return;
    auto caption = [&](const std::string& id, const std::wstring& t) {
        if (GUI::widget* w = gui->getWidget(id))
            w->setCaptionAutosize(t, false);
    };
    caption("gDBNext", text(1));
    caption("gDBCancel", text(2));
    caption("gDBselectSLabel", text(199));
    caption("gDBsLabelID", text(199) + L" ID");
    caption("gDBselectDLabel", text(200));
    caption("gDBdLabelID", text(200) + L" ID");
    caption("gDBselectPLabel", text(201));
    caption("gDBpLabelID", text(201) + L" ID");
    caption("gDBAddSurgery", text(209));
    caption("gDBsLabelSurgery", text(209));
    caption("gDBAddDoctor", text(210));
    caption("gDBdLabelDoctor", text(210));
    caption("gDBAddPatient", text(211));
    caption("gDBpLabelPatient", text(211));
    caption("gDBSelect", text(212));
    tbSelectData->setCaption(text(219), false);
    tbManagementData->setCaption(text(220), false);
    caption("gDBselectDadd", text(220));
    caption("gDBselectPadd", text(220));
    caption("gDBselectDLabelAll", text(221));
    caption("gDBselectPLabelAll", text(222));
    caption("gDBInsert", text(223));
    caption("gDBClear", text(224));
    placeBarButtons();
    captionReadOnlyNotices();
    for (const char* id : {"gDBselectSDel", "gDBselectDDel", "gDBselectDDelAll", "gDBselectPDel", "gDBselectPDelAll"})
        caption(id, text(225));
    // The captions widen the all-lists' attach and delete buttons: the delete one follows its attach one.
    for (const auto& pair : {std::make_pair(SEL_ATTACH_DOCTOR, SEL_DELETE_DOCTOR),
                             std::make_pair(SEL_ATTACH_PATIENT, SEL_DELETE_PATIENT)})
        if (selectButtons[pair.first] && selectButtons[pair.second])
            selectButtons[pair.second]->setPositionX(selectButtons[pair.first]->getPositionX() +
                                                     selectButtons[pair.first]->getWidth() + 5);
    caption("gDBLabelSearch", text(470));
    for (int k = 0; k < 3; ++k)
    {
        captionRecordLabels(VIEW_PREFIX[k], k == 0 ? "Name" : "FirstName", KIND(k));
        captionRecordLabels(FORM_PREFIX[k], "Name", KIND(k));
    }
    // The toolboxes grow to their entries, so that every entry shows without scrolling.
    for (GUI::toolbox* t : {tbManagementData, tbSelectData})
        t->autosize();
    for (const recordWidgets& view : views)
        if (GUI::toolbox* t = dynamic_cast<GUI::toolbox*>(view.root))
            t->autosize();
    for (GUI::widget* w : {static_cast<GUI::widget*>(tbSelectData), static_cast<GUI::widget*>(tbManagementData),
                           static_cast<GUI::widget*>(wgCommand)})
        w->refresh();
}
