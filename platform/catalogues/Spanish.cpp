// Spanish (es). Keyed by the English text exactly, spaces and access-key marks included.
#include "platform/Catalogue.h"

namespace bh {

std::span<const CatalogueEntry> SpanishCatalogue() {
  static constexpr CatalogueEntry kEntries[] = {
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
      {u" alert!", u"!"},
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
      {u"1 minute", u"1 minuto"},
      {u"10 minutes", u"10 minutos"},
      {u"30 minutes", u"30 minutos"},
      {u"30 seconds", u"30 segundos"},
      {u"5 minutes", u"5 minutos"},
      {u"About Brownhorn (Halvessa)", u"Acerca de Brownhorn (Halvessa)"},
      {u"Accessing HLU Website...", u"Accediendo al sitio web de HLU..."},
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
      {u"Bugs/Comments:", u"Errores/comentarios:"},
      {u"Check interval now ", u"Intervalo de comprobación ahora: "},
      {u"Circuit code ", u"Código de circuito "},
      {u"Circuit codes: up to fourteen outage circuit codes that concern you, one per box. Start "
       u"is available as soon as one box holds a code.",
       u"Códigos de circuito: hasta catorce códigos de circuito de corte que le afecten, uno por "
       u"casilla. Iniciar se habilita en cuanto una casilla tiene un código."},
      {u"Connection and Check status", u"Conexión y comprobación"},
      {u"Connection and check status: one line for every step of the check, newest at the bottom. "
       u"It is emptied after 100 lines.",
       u"Estado de conexión y comprobación: una línea por cada paso de la comprobación, la más "
       u"reciente abajo. Se vacía tras 100 líneas."},
      {u"Created June 6th, 2001", u"Creado el 6 de junio de 2001"},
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
      {u"Hide: hides the window; checking goes on. Click the icon in the notification area to "
       u"bring the window back.",
       u"Ocultar: oculta la ventana; la comprobación continúa. Haga clic en el icono del área de "
       u"notificación para recuperar la ventana."},
      {u"Last checked ", u"Última comprobación: "},
      {u"NRV's Outages:", u"Cortes de NRV:"},
      {u"Net Send Message (Windows NT/2000 users only)",
       u"Mensaje de difusión (solo Windows NT/2000)"},
      {u"Net Send message", u"Mensaje de difusión"},
      {u"Next Check in ", u"Próxima comprobación en "},
      {u"No Alerts ", u"Sin alertas "},
      {u"OK", u"Aceptar"},
      {u"Open the page", u"Abrir la página"},
      {u"Outage page address: the web page of your utility that lists the circuits of the next "
       u"rolling blackouts. Changing it stops a running check.",
       u"Dirección de la página de cortes: la página web de su compañía eléctrica con los "
       u"circuitos de los próximos cortes programados. Cambiarla detiene la comprobación en "
       u"curso."},
      {u"Rotating Outage Circuits to check", u"Circuitos de corte a comprobar"},
      {u"Server not found, or DNS", u"Servidor no encontrado, o error"},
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
      {u"URL of HLU blackout information web page",
       u"URL de la página de HLU con información de cortes"},
      {u"Web page cannot be found!", u"¡No se encuentra la página web!"},
  };
  return kEntries;
}

}  // namespace bh
