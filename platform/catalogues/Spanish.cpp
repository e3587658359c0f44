// Spanish (es). Keyed by the English text exactly, spaces and access-key marks included.
#include "platform/Catalogue.h"

namespace bh {

std::span<const CatalogueEntry> SpanishCatalogue() {
  static constexpr CatalogueEntry kEntries[] = {
      {u"usage: brownhorn.exe [OPTION]", u"uso: brownhorn.exe [OPCIÓN]"},
      {u"watch with no window, each line on standard output, on after an alert",
       u"vigilar sin ventana, cada línea en la salida estándar, y seguir tras una alerta"},
      {u"with --headless: lines without their local time",
       u"con --headless: líneas sin su hora local"},
      {u"Options.ini file Error!", u"¡Error en el archivo Options.ini!"},
      {u"&Options", u"&Opciones"},
      {u"Page &heading...", u"&Encabezado de la página..."},
      {u"&Whole codes only", u"&Solo códigos completos"},
      {u"&Repeat alarm until answered", u"&Repetir la alarma hasta responder"},
      {u"   No heading \"{}\".", u"   Sin el encabezado \"{}\"."},
      {u"Page heading", u"Encabezado de la página"},
      {u"\".", u"\"."},
      {u"The heading that marks your utility's outage page; circuit codes\r\n"
       u"are looked for from it on. Letter case does not matter.\r\n"
       u"Left empty, it is \"",
       u"El encabezado que marca la página de cortes de su compañía; los códigos\r\n"
       u"se buscan a partir de él. No importan las mayúsculas.\r\n"
       u"Si se deja vacío, es \""},
      {u"   install ", u"   instale "},
      {u"   to read it.", u"   para leerla."},
      {u"Install {} to read the page", u"Instale {} para leer la página"},
      {u"Page built by script:", u"Página construida por script:"},
      {u"   Check your HLU URL", u"   Compruebe que la URL de HLU"},
      {u"   Trying again...", u"   Reintentando..."},
      {u"   URL for accuracy.", u"   de HLU sea correcta."},
      {u"   error! Check your HLU", u"   de DNS. Compruebe que la URL"},
      {u"   for accuracy.", u"   sea correcta."},
      {u" (answered No)", u" (respuesta: No)"},
      {u" (answered Yes)", u" (respuesta: Sí)"},
      {u" (not offered on this system)", u" (no disponible en este sistema)"},
      {u" - Halvessa edition, version ", u" - edición Halvessa, versión "},
      {u" alert!", u"!"},
      {u" during the rolling blackouts, so that nobody loses their work to a power cut without "
       u"warning. It checks the internet periodically and warns you when your circuit outage code "
       u"is listed on the utility's \"Rotating Outages Information\" web page, where impending "
       u"power outages are listed daily.",
       u" durante los apagones programados, para que nadie pierda su trabajo por un corte de luz "
       u"sin aviso. Comprueba internet periódicamente y le avisa cuando el código de corte de su "
       u"circuito aparece en la página web «Rotating Outages Information» de la compañía "
       u"eléctrica, donde se publican a diario los próximos cortes de luz."},
      {u" may soon have power curtailed!\r\nTo automatically access the HLU website, click the Yes "
       u"button.",
       u" podría quedarse pronto sin electricidad.\r\nPara abrir el sitio web de HLU, pulse el "
       u"botón Sí."},
      {u"&About", u"&Acerca de"},
      {u"&File", u"&Archivo"},
      {u"&Help", u"Ay&uda"},
      {u"&Hide", u"&Ocultar"},
      {u"&Interval", u"&Intervalo"},
      {u"&No", u"&No"},
      {u"&Show", u"&Mostrar"},
      {u"&Start", u"&Iniciar"},
      {u"&Stop", u"&Detener"},
      {u"&Yes", u"&Sí"},
      {u"--autostart takes on or off", u"--autostart admite on u off"},
      {u"--headless, --configure and --show-settings go alone",
       u"--headless, --configure y --show-settings van solos"},
      {u"--net-send takes on or off", u"--net-send admite on u off"},
      {u"--no-time goes with --headless", u"--no-time va con --headless"},
      {u"--show-settings takes nothing more", u"--show-settings no admite nada más"},
      {u"1 minute", u"1 minuto"},
      {u"10 minutes", u"10 minutos"},
      {u"30 minutes", u"30 minutos"},
      {u"30 seconds", u"30 segundos"},
      {u"5 minutes", u"5 minutos"},
      {u"About Brownhorn (Halvessa)", u"Acerca de Brownhorn (Halvessa)"},
      {u"Accessing HLU Website...", u"Accediendo al sitio web de HLU..."},
      {u"Another start in this folder asked for the window; this copy runs without one.",
       u"Otro inicio en esta carpeta pidió la ventana; esta copia funciona sin ventana."},
      {u"Attention! Attention!\r\nCircuit ", u"¡Atención! ¡Atención!\r\nEl circuito "},
      {u"Broadcast message: the warning sent to every user logged in to this computer when one of "
       u"your circuits is listed.",
       u"Mensaje de difusión: el aviso que se envía a todos los usuarios conectados a este equipo "
       u"cuando aparece uno de sus circuitos."},
      {u"Brownhorn (Halvessa) version 1.0 ", u"Brownhorn (Halvessa) versión 1.0 "},
      {u"Brownhorn Alert!", u"¡Alerta de Brownhorn!"},
      {u"Brownhorn Help", u"Ayuda de Brownhorn"},
      {u"Brownhorn is freeware: share it freely with anyone, but only as the complete set of its "
       u"installation files.",
       u"Brownhorn es gratuito: compártalo libremente con quien quiera, pero solo como el conjunto "
       u"completo de sus archivos de instalación."},
      {u"Brownhorn was conceived by ", u"Brownhorn fue concebido por "},
      {u"Bugs/Comments:", u"Comentarios:"},
      {u"Check interval now ", u"Intervalo de comprobación ahora: "},
      {u"Circuit code ", u"Código de circuito "},
      {u"Circuit codes: up to fourteen outage circuit codes that concern you, one per box. Start "
       u"is available as soon as one box holds a code.",
       u"Códigos de circuito: hasta catorce códigos de circuito de corte que le afecten, uno por "
       u"casilla. Iniciar se habilita en cuanto una casilla tiene un código."},
      {u"Code:", u"Código:"},
      {u"Codes:", u"Códigos:"},
      {u"Concept: ", u"Idea: "},
      {u"Connection and Check status", u"Conexión y comprobación"},
      {u"Connection and check status: one line for every step of the check, newest at the bottom. "
       u"It is emptied after 100 lines.",
       u"Estado de conexión y comprobación: una línea por cada paso de la comprobación, la más "
       u"reciente abajo. Se vacía tras 100 líneas."},
      {u"Created June 6th, 2001", u"Creado: 6 jun. 2001"},
      {u"E&xit", u"&Salir"},
      {u"Enable Net Send message--Sent to all users current Domain.",
       u"Activar la difusión: a todos los usuarios del dominio actual."},
      {u"Enable the broadcast: when one of your circuits is listed, the message above is sent to "
       u"every user logged in to this computer.",
       u"Activar la difusión: cuando aparece uno de sus circuitos, el mensaje de arriba se envía a "
       u"todos los usuarios conectados a este equipo."},
      {u"Exit: saves your settings and ends the program. Closing the window only hides it.",
       u"Salir: guarda la configuración y cierra el programa. Cerrar la ventana solo la oculta."},
      {u"Group ", u"¡Alerta del grupo "},
      {u"Group {} no longer listed", u"El grupo {} ya no está en la lista"},
      {u"Group {} still listed", u"El grupo {} sigue en la lista"},
      {u"HTTP status {}", u"estado HTTP {}"},
      {u"Hide: hides the window; checking goes on. Click the icon in the notification area to "
       u"bring the window back.",
       u"Ocultar: oculta la ventana; la comprobación continúa. Haga clic en el icono del área de "
       u"notificación para recuperar la ventana."},
      {u"Input past end of file", u"Lectura más allá del final del archivo"},
      {u"Interval:", u"Intervalo:"},
      {u"Last checked ", u"Última comprobación: "},
      {u"Message:", u"Mensaje:"},
      {u"NRV's Outages:", u"Cortes de NRV:"},
      {u"Net Send Message (Windows NT/2000 users only)",
       u"Mensaje de difusión (solo Windows NT/2000)"},
      {u"Net Send message", u"Mensaje de difusión"},
      {u"Net send:", u"Difusión:"},
      {u"NetSend.ini file Error!", u"¡Error en el archivo NetSend.ini!"},
      {u"Next Check in ", u"Próxima comprobación en "},
      {u"No Alerts ", u"Sin alertas "},
      {u"No circuit codes are saved in {}: set them with brownhorn --configure URL CODE...",
       u"No hay códigos de circuito guardados en {}: guárdelos con brownhorn --configure URL "
       u"CODE..."},
      {u"No hooks in {}.", u"No hay hooks en {}."},
      {u"No hooks: {} does not exist.", u"No hay hooks: {} no existe."},
      {u"OK", u"Aceptar"},
      {u"Object doesn't support this property or method",
       u"El objeto no admite esta propiedad o método"},
      {u"Open the page", u"Abrir la página"},
      {u"Outage page address: the web page of your utility that lists the circuits of the next "
       u"rolling blackouts. Changing it stops a running check.",
       u"Dirección de la página de cortes: la página web de su compañía eléctrica con los "
       u"circuitos de los próximos cortes programados. Cambiarla detiene la comprobación en "
       u"curso."},
      {u"Programming: ", u"Programación: "},
      {u"Rotating Outage Circuits to check", u"Circuitos de corte a comprobar"},
      {u"Saved:", u"Guardado:"},
      {u"Server not found, or DNS", u"Servidor no encontrado, o error"},
      {u"Settings.ini file Error!", u"¡Error en el archivo Settings.ini!"},
      {u"Settings:", u"Configuración:"},
      {u"Start / Stop: starts checking the outage page at the chosen interval (see the Interval "
       u"menu), or stops checking.",
       u"Iniciar / Detener: empieza a comprobar la página de cortes con el intervalo elegido (vea "
       u"el menú Intervalo) o detiene la comprobación."},
      {u"Started Checking...", u"Comprobación iniciada..."},
      {u"Status messages cleared...", u"Mensajes de estado borrados..."},
      {u"Still trying...", u"Todavía intentando..."},
      {u"Stopped Checking...", u"Comprobación detenida..."},
      {u"Successful...", u"Correcto..."},
      {u"The HLU URL is incorrect!", u"¡La URL de HLU es incorrecta!"},
      {u"The page engine could not be started.", u"No se pudo iniciar el motor de páginas."},
      {u"The toolkit's own options (-platform NAME, -display DISPLAY, ...) are taken too.",
       u"También se aceptan las opciones propias del kit gráfico (-platform NAME, -display "
       u"DISPLAY, ...)."},
      {u"Try 'brownhorn --help'.", u"Pruebe «brownhorn --help»."},
      {u"URL of HLU blackout information web page",
       u"URL de la página de HLU con información de cortes"},
      {u"URL:", u"URL:"},
      {u"Unknown failure", u"Fallo desconocido"},
      {u"Watches the utility's outage page for your circuit codes and warns you when one\nis "
       u"listed. Settings.ini and NetSend.ini, beside the program, keep its settings;\nwith saved "
       u"codes it starts in the tray and watches by itself. A second start in\nthe same folder "
       u"brings the running copy's window to the front.",
       u"Vigila la página de cortes de su compañía eléctrica en busca de sus códigos de\ncircuito "
       u"y le avisa cuando aparece uno. Settings.ini y NetSend.ini, junto al\nprograma, guardan su "
       u"configuración; con códigos guardados se inicia en la bandeja\ny vigila por sí solo. Un "
       u"segundo inicio en la misma carpeta trae al frente la\nventana de la copia en ejecución."},
      {u"Web page cannot be found!", u"¡No se encuentra la página web!"},
      {u"a copy of the program already runs in {} and did not answer; it keeps its settings files.",
       u"ya se ejecuta una copia del programa en {} y no ha respondido; sus archivos de "
       u"configuración siguen siendo suyos."},
      {u"a copy of the program already runs in {}; stop it first (Exit in its window, or end its "
       u"task).",
       u"ya se ejecuta una copia del programa en {}; deténgala primero (Salir en su ventana, o "
       u"finalice su tarea)."},
      {u"a copy of the program already runs in {}; stop it first (Exit in its window, or systemctl "
       u"--user stop brownhorn for the service).",
       u"ya se ejecuta una copia del programa en {}; deténgala primero (Salir en su ventana, o "
       u"systemctl --user stop brownhorn para el servicio)."},
      {u"a quote is not closed", u"comillas sin cerrar"},
      {u"at most {} circuit codes, not ", u"como máximo {} códigos de circuito, no "},
      {u"cannot remove {}: ", u"no se puede eliminar {}: "},
      {u"cannot write {}: ", u"no se puede escribir {}: "},
      {u"code {} is empty", u"el código {} está vacío"},
      {u"connection refused", u"conexión rechazada"},
      {u"exit status {}", u"código de salida {}"},
      {u"host not found", u"servidor no encontrado"},
      {u"killed by signal {}", u"terminado por la señal {}"},
      {u"line {}: ", u"línea {}: "},
      {u"no circuit code", u"ningún código de circuito"},
      {u"no interval \"{}\"; one of", u"no hay intervalo «{}»; elija uno de"},
      {u"no secure connection", u"sin conexión segura"},
      {u"none", u"ninguno"},
      {u"not UTF-8 text", u"no es texto UTF-8"},
      {u"not an http or https URL: ", u"no es una URL http o https: "},
      {u"not sent ({})", u"no enviado ({})"},
      {u"not started: ", u"no iniciado: "},
      {u"print the saved settings and end", u"mostrar la configuración guardada y terminar"},
      {u"run needs a program", u"run necesita un programa"},
      {u"save the page and up to 14 codes (then --interval TEXT, --net-send on|off) and end",
       u"guardar la página y hasta 14 códigos (después --interval TEXT, --net-send on|off) y "
       u"terminar"},
      {u"send a test alert through every hook of Hooks.ini, one line a hook, and end",
       u"enviar una alerta de prueba por cada hook de Hooks.ini, una línea por hook, y terminar"},
      {u"sent", u"enviado"},
      {u"show the version and end", u"mostrar la versión y terminar"},
      {u"show this help and end", u"mostrar esta ayuda y terminar"},
      {u"skipped: ", u"omitida: "},
      {u"start this copy at login (hidden and watching, with saved codes), or not",
       u"iniciar esta copia al iniciar sesión (oculta y vigilando, con códigos guardados), o no"},
      {u"the broadcast is not offered on this system.",
       u"la difusión no está disponible en este sistema."},
      {u"the page's URL is missing", u"falta la URL de la página"},
      {u"the settings could not be saved in {}.", u"no se pudo guardar la configuración en {}."},
      {u"the settings in {} cannot be read; nothing was changed.",
       u"no se puede leer la configuración de {}; no se ha cambiado nada."},
      {u"timed out after {} s", u"tiempo agotado tras {} s"},
      {u"unknown kind \"{}\"; a hook is post, json or run",
       u"tipo desconocido «{}»; un hook es post, json o run"},
      {u"unknown option or argument '{}'", u"opción o argumento desconocido «{}»"},
      {u"unknown option {}", u"opción desconocida {}"},
      {u"usage: brownhorn --configure URL CODE... [--interval \"5 minutes\"] [--net-send on|off]",
       u"uso: brownhorn --configure URL CODE... [--interval \"5 minutes\"] [--net-send on|off]"},
      {u"usage: brownhorn [OPTION]", u"uso: brownhorn [OPCIÓN]"},
      {u"watch with no display, each line on standard output, on after an alert",
       u"vigilar sin pantalla, cada línea en la salida estándar, y seguir tras una alerta"},
      {u"with --headless: lines without their local time (journald adds it)",
       u"con --headless: líneas sin su hora local (journald la añade)"},
      {u"{} cannot be read: ", u"no se puede leer {}: "},
      {u"{} needs ", u"{} necesita "},
      {u"{} needs a value", u"{} necesita un valor"},
      {u"{} no longer starts at login.", u"{} ya no se inicia al iniciar sesión."},
      {u"{} starts at login", u"{} se inicia al iniciar sesión"},
      {u"{} takes one URL", u"{} lleva una sola URL"},
      {u"{}'s web site:", u"Web de {}:"},
  };
  return kEntries;
}

}  // namespace bh
