// Ukrainian (uk). Keyed by the English text exactly, spaces and access-key marks included.
#include "platform/Catalogue.h"

namespace bh {

std::span<const CatalogueEntry> UkrainianCatalogue() {
  static constexpr CatalogueEntry kEntries[] = {
      {u"usage: brownhorn.exe [OPTION]", u"використання: brownhorn.exe [ПАРАМЕТР]"},
      {u"watch with no window, each line on standard output, on after an alert",
       u"стежити без вікна, кожен рядок — у стандартний вивід, не зупиняючись після тривоги"},
      {u"with --headless: lines without their local time",
       u"з --headless: рядки без місцевого часу"},
      {u"Options.ini file Error!", u"Помилка файлу Options.ini!"},
      {u"&Options", u"&Параметри"},
      {u"Page &heading...", u"&Заголовок сторінки..."},
      {u"&Whole codes only", u"&Лише цілі коди"},
      {u"&Repeat alarm until answered", u"&Повторювати сигнал до відповіді"},
      {u"   No heading \"{}\".", u"   Немає заголовка \"{}\"."},
      {u"Page heading", u"Заголовок сторінки"},
      {u"\".", u"\"."},
      {u"The heading that marks your utility's outage page; circuit codes\r\n"
       u"are looked for from it on. Letter case does not matter.\r\n"
       u"Left empty, it is \"",
       u"Заголовок, що позначає сторінку відключень вашої компанії; коди\r\n"
       u"шукаються від нього. Регістр літер не важливий.\r\n"
       u"Якщо порожньо, це \""},
      {u"   install ", u"   встановіть "},
      {u"   to read it.", u"   щоб її прочитати."},
      {u"Install {} to read the page", u"Встановіть {}, щоб прочитати сторінку"},
      {u"Page built by script:", u"Сторінку будує скрипт:"},
      {u"   Check your HLU URL", u"   Перевірте URL-адресу HLU"},
      {u"   Trying again...", u"   Нова спроба..."},
      {u"   URL for accuracy.", u"   HLU на правильність."},
      {u"   error! Check your HLU", u"   DNS! Перевірте URL-адресу"},
      {u"   for accuracy.", u"   на правильність."},
      {u" (answered No)", u" (відповідь «Ні»)"},
      {u" (answered Yes)", u" (відповідь «Так»)"},
      {u" (not offered on this system)", u" (недоступно в цій системі)"},
      {u" - Halvessa edition, version ", u" — видання Halvessa, версія "},
      {u" alert!", u": тривога!"},
      {u" during the rolling blackouts, so that nobody loses their work to a power cut without "
       u"warning. It checks the internet periodically and warns you when your circuit outage code "
       u"is listed on the utility's \"Rotating Outages Information\" web page, where impending "
       u"power outages are listed daily.",
       u" під час планових відключень, щоб ніхто не втратив свою роботу через раптове "
       u"знеструмлення. Програма періодично перевіряє інтернет і попереджає вас, коли код вашого "
       u"ланцюга відключень з'являється на вебсторінці постачальника «Rotating Outages "
       u"Information», де щодня публікують найближчі відключення."},
      {u" may soon have power curtailed!\r\nTo automatically access the HLU website, click the Yes "
       u"button.",
       u" незабаром можуть знеструмити!\r\nЩоб відкрити вебсайт HLU, натисніть кнопку «Так»."},
      {u"&About", u"&Про програму"},
      {u"&File", u"&Файл"},
      {u"&Help", u"&Довідка"},
      {u"&Hide", u"С&ховати"},
      {u"&Interval", u"&Інтервал"},
      {u"&No", u"&Ні"},
      {u"&Show", u"&Показати"},
      {u"&Start", u"&Почати"},
      {u"&Stop", u"&Зупинити"},
      {u"&Yes", u"&Так"},
      {u"--autostart takes on or off", u"--autostart приймає on або off"},
      {u"--headless, --configure and --show-settings go alone",
       u"--headless, --configure і --show-settings не поєднуються"},
      {u"--net-send takes on or off", u"--net-send приймає on або off"},
      {u"--no-time goes with --headless", u"--no-time лише разом із --headless"},
      {u"--show-settings takes nothing more", u"--show-settings не приймає нічого більше"},
      {u"1 minute", u"1 хвилина"},
      {u"10 minutes", u"10 хвилин"},
      {u"30 minutes", u"30 хвилин"},
      {u"30 seconds", u"30 секунд"},
      {u"5 minutes", u"5 хвилин"},
      {u"About Brownhorn (Halvessa)", u"Про Brownhorn (Halvessa)"},
      {u"Accessing HLU Website...", u"Звернення до вебсайту HLU..."},
      {u"Another start in this folder asked for the window; this copy runs without one.",
       u"Інший запуск у цій теці попросив показати вікно; ця копія працює без вікна."},
      {u"Attention! Attention!\r\nCircuit ", u"Увага! Увага!\r\nЛанцюг "},
      {u"Broadcast message: the warning sent to every user logged in to this computer when one of "
       u"your circuits is listed.",
       u"Повідомлення розсилки: попередження, яке надсилається кожному користувачеві цього "
       u"комп'ютера, коли один з ваших ланцюгів є в списку."},
      {u"Brownhorn (Halvessa) version 1.0 ", u"Brownhorn (Halvessa) версія 1.0 "},
      {u"Brownhorn Alert!", u"Тривога Brownhorn!"},
      {u"Brownhorn Help", u"Довідка Brownhorn"},
      {u"Brownhorn is freeware: share it freely with anyone, but only as the complete set of its "
       u"installation files.",
       u"Brownhorn — безкоштовна програма: діліться нею вільно з будь-ким, але лише повним набором "
       u"її інсталяційних файлів."},
      {u"Brownhorn was conceived by ", u"Brownhorn задумали "},
      {u"Bugs/Comments:", u"Помилки/відгуки:"},
      {u"Check interval now ", u"Інтервал перевірки тепер "},
      {u"Circuit code ", u"Код ланцюга "},
      {u"Circuit codes: up to fourteen outage circuit codes that concern you, one per box. Start "
       u"is available as soon as one box holds a code.",
       u"Коди ланцюгів: до чотирнадцяти кодів ланцюгів відключень, що вас стосуються, по одному в "
       u"полі. «Почати» стає доступною, щойно в одному полі є код."},
      {u"Code:", u"Код:"},
      {u"Codes:", u"Коди:"},
      {u"Concept: ", u"Задум: "},
      {u"Connection and Check status", u"Стан з'єднання та перевірки"},
      {u"Connection and check status: one line for every step of the check, newest at the bottom. "
       u"It is emptied after 100 lines.",
       u"Стан з'єднання та перевірки: один рядок на кожен крок перевірки, найновіший унизу. "
       u"Очищується після 100 рядків."},
      {u"Created June 6th, 2001", u"Створено 6 червня 2001 р."},
      {u"E&xit", u"&Вихід"},
      {u"Enable Net Send message--Sent to all users current Domain.",
       u"Увімкнути розсилку — усім у поточному домені."},
      {u"Enable the broadcast: when one of your circuits is listed, the message above is sent to "
       u"every user logged in to this computer.",
       u"Увімкнути розсилку: коли один з ваших ланцюгів є в списку, повідомлення вище надсилається "
       u"кожному користувачеві цього комп'ютера."},
      {u"Exit: saves your settings and ends the program. Closing the window only hides it.",
       u"Вихід: зберігає налаштування й завершує програму. Закриття вікна лише ховає його."},
      {u"Group ", u"Група "},
      {u"Group {} no longer listed", u"Групи {} більше немає в списку"},
      {u"Group {} still listed", u"Група {} досі в списку"},
      {u"HTTP status {}", u"HTTP-статус {}"},
      {u"Hide: hides the window; checking goes on. Click the icon in the notification area to "
       u"bring the window back.",
       u"Сховати: ховає вікно, перевірка триває. Клацніть значок в області сповіщень, щоб "
       u"повернути вікно."},
      {u"Input past end of file", u"Спроба читання за кінцем файлу"},
      {u"Interval:", u"Інтервал:"},
      {u"Last checked ", u"Остання перевірка "},
      {u"Message:", u"Повідомлення:"},
      {u"NRV's Outages:", u"Відключення NRV:"},
      {u"Net Send Message (Windows NT/2000 users only)",
       u"Повідомлення розсилки (лише Windows NT/2000)"},
      {u"Net Send message", u"Повідомлення розсилки"},
      {u"Net send:", u"Розсилка:"},
      {u"NetSend.ini file Error!", u"Помилка файлу NetSend.ini!"},
      {u"Next Check in ", u"Наступна перевірка через "},
      {u"No Alerts ", u"Тривог немає "},
      {u"No circuit codes are saved in {}: set them with brownhorn --configure URL CODE...",
       u"У {} немає збережених кодів ланцюгів: задайте їх командою brownhorn --configure URL "
       u"CODE..."},
      {u"No hooks in {}.", u"У {} немає хуків."},
      {u"No hooks: {} does not exist.", u"Хуків немає: {} не існує."},
      {u"OK", u"OK"},
      {u"Object doesn't support this property or method",
       u"Об'єкт не підтримує цю властивість або метод"},
      {u"Open the page", u"Відкрити сторінку"},
      {u"Outage page address: the web page of your utility that lists the circuits of the next "
       u"rolling blackouts. Changing it stops a running check.",
       u"Адреса сторінки відключень: вебсторінка вашого постачальника з ланцюгами наступних "
       u"планових відключень. Її зміна зупиняє поточну перевірку."},
      {u"Programming: ", u"Програмування: "},
      {u"Rotating Outage Circuits to check", u"Ланцюги відключень для перевірки"},
      {u"Saved:", u"Збережено:"},
      {u"Server not found, or DNS", u"Сервер не знайдено, або помилка"},
      {u"Settings.ini file Error!", u"Помилка файлу Settings.ini!"},
      {u"Settings:", u"Налаштування:"},
      {u"Start / Stop: starts checking the outage page at the chosen interval (see the Interval "
       u"menu), or stops checking.",
       u"Почати / Зупинити: починає перевіряти сторінку відключень з вибраним інтервалом (див. "
       u"меню «Інтервал») або зупиняє перевірку."},
      {u"Started Checking...", u"Перевірку розпочато..."},
      {u"Status messages cleared...", u"Повідомлення стану очищено..."},
      {u"Still trying...", u"Спроба ще триває..."},
      {u"Stopped Checking...", u"Перевірку зупинено..."},
      {u"Successful...", u"Успішно..."},
      {u"The HLU URL is incorrect!", u"Неправильна URL-адреса HLU!"},
      {u"The page engine could not be started.", u"Не вдалося запустити рушій сторінок."},
      {u"The toolkit's own options (-platform NAME, -display DISPLAY, ...) are taken too.",
       u"Приймаються й власні параметри графічного інструментарію (-platform NAME, -display "
       u"DISPLAY, ...)."},
      {u"Try 'brownhorn --help'.", u"Див. «brownhorn --help»."},
      {u"URL of HLU blackout information web page",
       u"URL сторінки HLU з інформацією про відключення"},
      {u"URL:", u"URL:"},
      {u"Unknown failure", u"Невідомий збій"},
      {u"Watches the utility's outage page for your circuit codes and warns you when one\nis "
       u"listed. Settings.ini and NetSend.ini, beside the program, keep its settings;\nwith saved "
       u"codes it starts in the tray and watches by itself. A second start in\nthe same folder "
       u"brings the running copy's window to the front.",
       u"Стежить за сторінкою відключень вашого постачальника, шукаючи ваші коди ланцюгів,\nі "
       u"попереджає, щойно один з них з'являється в списку. Налаштування зберігаються "
       u"в\nSettings.ini і NetSend.ini поруч із програмою; зі збереженими кодами "
       u"вона\nзапускається в області сповіщень і стежить сама. Повторний запуск у тій самій "
       u"теці\nвиводить вікно запущеної копії на передній план."},
      {u"Web page cannot be found!", u"Вебсторінку не знайдено!"},
      {u"a copy of the program already runs in {} and did not answer; it keeps its settings files.",
       u"копія програми вже працює в {} і не відповіла; її файли налаштувань залишаються за нею."},
      {u"a copy of the program already runs in {}; stop it first (Exit in its window, or end its "
       u"task).",
       u"копія програми вже працює в {}; спершу зупиніть її (Вихід у її вікні або завершіть її "
       u"завдання)."},
      {u"a copy of the program already runs in {}; stop it first (Exit in its window, or systemctl "
       u"--user stop brownhorn for the service).",
       u"копія програми вже працює в {}; спершу зупиніть її (Вихід у її вікні або systemctl --user "
       u"stop brownhorn для служби)."},
      {u"a quote is not closed", u"лапки не закрито"},
      {u"at most {} circuit codes, not ", u"щонайбільше {} кодів ланцюгів, а не "},
      {u"cannot remove {}: ", u"не вдається вилучити {}: "},
      {u"cannot write {}: ", u"не вдається записати {}: "},
      {u"code {} is empty", u"код {} порожній"},
      {u"connection refused", u"з'єднання відхилено"},
      {u"exit status {}", u"код виходу {}"},
      {u"host not found", u"вузол не знайдено"},
      {u"killed by signal {}", u"завершено сигналом {}"},
      {u"line {}: ", u"рядок {}: "},
      {u"no circuit code", u"немає коду ланцюга"},
      {u"no interval \"{}\"; one of", u"немає інтервалу «{}»; можливі:"},
      {u"no secure connection", u"немає захищеного з'єднання"},
      {u"none", u"немає"},
      {u"not UTF-8 text", u"не текст UTF-8"},
      {u"not an http or https URL: ", u"не URL-адреса http або https: "},
      {u"not sent ({})", u"не надіслано ({})"},
      {u"not started: ", u"не запущено: "},
      {u"print the saved settings and end", u"показати збережені налаштування й завершити"},
      {u"run needs a program", u"для run потрібна програма"},
      {u"save the page and up to 14 codes (then --interval TEXT, --net-send on|off) and end",
       u"зберегти сторінку й до 14 кодів (далі --interval TEXT, --net-send on|off) і завершити"},
      {u"send a test alert through every hook of Hooks.ini, one line a hook, and end",
       u"надіслати пробну тривогу через кожен хук із Hooks.ini, по рядку на хук, і завершити"},
      {u"sent", u"надіслано"},
      {u"show the version and end", u"показати версію й завершити"},
      {u"show this help and end", u"показати цю довідку й завершити"},
      {u"skipped: ", u"пропущено: "},
      {u"start this copy at login (hidden and watching, with saved codes), or not",
       u"запускати цю копію під час входу (прихованою, зі стеженням, якщо є збережені коди) чи ні"},
      {u"the broadcast is not offered on this system.", u"розсилка недоступна в цій системі."},
      {u"the page's URL is missing", u"бракує URL-адреси сторінки"},
      {u"the settings could not be saved in {}.", u"не вдалося зберегти налаштування в {}."},
      {u"the settings in {} cannot be read; nothing was changed.",
       u"не вдається прочитати налаштування в {}; нічого не змінено."},
      {u"timed out after {} s", u"час очікування вичерпано за {} с"},
      {u"unknown kind \"{}\"; a hook is post, json or run",
       u"невідомий вид «{}»; хук — це post, json або run"},
      {u"unknown option or argument '{}'", u"невідомий параметр або аргумент «{}»"},
      {u"unknown option {}", u"невідомий параметр {}"},
      {u"usage: brownhorn --configure URL CODE... [--interval \"5 minutes\"] [--net-send on|off]",
       u"використання: brownhorn --configure URL CODE... [--interval \"5 minutes\"] [--net-send "
       u"on|off]"},
      {u"usage: brownhorn [OPTION]", u"використання: brownhorn [ПАРАМЕТР]"},
      {u"watch with no display, each line on standard output, on after an alert",
       u"стежити без дисплея, кожен рядок — у стандартний вивід, не зупиняючись після тривоги"},
      {u"with --headless: lines without their local time (journald adds it)",
       u"з --headless: рядки без місцевого часу (journald додає його сам)"},
      {u"{} cannot be read: ", u"не вдається прочитати {}: "},
      {u"{} needs ", u"{} потребує "},
      {u"{} needs a value", u"{} потребує значення"},
      {u"{} no longer starts at login.", u"{} більше не запускається під час входу."},
      {u"{} starts at login", u"{} запускається під час входу"},
      {u"{} takes one URL", u"{} приймає одну URL-адресу"},
      {u"{}'s web site:", u"Вебсайт {}:"},
  };
  return kEntries;
}

}  // namespace bh
