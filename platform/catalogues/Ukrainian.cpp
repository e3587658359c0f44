// Ukrainian (uk). Keyed by the English text exactly, spaces and access-key marks included.
#include "platform/Catalogue.h"

namespace bh {

std::span<const CatalogueEntry> UkrainianCatalogue() {
  static constexpr CatalogueEntry kEntries[] = {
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
      {u" alert!", u": тривога!"},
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
      {u"1 minute", u"1 хвилина"},
      {u"10 minutes", u"10 хвилин"},
      {u"30 minutes", u"30 хвилин"},
      {u"30 seconds", u"30 секунд"},
      {u"5 minutes", u"5 хвилин"},
      {u"About Brownhorn (Halvessa)", u"Про Brownhorn (Halvessa)"},
      {u"Accessing HLU Website...", u"Звернення до вебсайту HLU..."},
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
      {u"Bugs/Comments:", u"Помилки/відгуки:"},
      {u"Check interval now ", u"Інтервал перевірки тепер "},
      {u"Circuit code ", u"Код ланцюга "},
      {u"Circuit codes: up to fourteen outage circuit codes that concern you, one per box. Start "
       u"is available as soon as one box holds a code.",
       u"Коди ланцюгів: до чотирнадцяти кодів ланцюгів відключень, що вас стосуються, по одному в "
       u"полі. «Почати» стає доступною, щойно в одному полі є код."},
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
      {u"Hide: hides the window; checking goes on. Click the icon in the notification area to "
       u"bring the window back.",
       u"Сховати: ховає вікно, перевірка триває. Клацніть значок в області сповіщень, щоб "
       u"повернути вікно."},
      {u"Last checked ", u"Остання перевірка "},
      {u"NRV's Outages:", u"Відключення NRV:"},
      {u"Net Send Message (Windows NT/2000 users only)",
       u"Повідомлення розсилки (лише Windows NT/2000)"},
      {u"Net Send message", u"Повідомлення розсилки"},
      {u"Next Check in ", u"Наступна перевірка через "},
      {u"No Alerts ", u"Тривог немає "},
      {u"OK", u"OK"},
      {u"Open the page", u"Відкрити сторінку"},
      {u"Outage page address: the web page of your utility that lists the circuits of the next "
       u"rolling blackouts. Changing it stops a running check.",
       u"Адреса сторінки відключень: вебсторінка вашого постачальника з ланцюгами наступних "
       u"планових відключень. Її зміна зупиняє поточну перевірку."},
      {u"Rotating Outage Circuits to check", u"Ланцюги відключень для перевірки"},
      {u"Server not found, or DNS", u"Сервер не знайдено, або помилка"},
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
      {u"URL of HLU blackout information web page",
       u"URL сторінки HLU з інформацією про відключення"},
      {u"Web page cannot be found!", u"Вебсторінку не знайдено!"},
  };
  return kEntries;
}

}  // namespace bh
